// Dashboard benchmark: a large installation in local storage (about 4.5 MB by the web view's
// count), the time from page load to the dashboard's first render, and the time of one render of
// the dashboard, in headless Chromium against the built front end and in the real window.
//
//   xvfb-run -a node bench/dashboard.mjs   ($QUOREL_DIST, else dist/; $QUOREL_TEST_EXE, else
//                                          build/src/app/tivoro-quorel-test, for the real window)
//
// Prints figures only; it passes or fails nothing.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer as createNetServer } from 'node:net';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { dist, lancerChromium, racineDepot, servir } from './chromium.mjs';

const CIBLE_OCTETS = 4_500_000;
const CHARGEMENTS = 5;
const RENDUS = 30;

// The web view counts one byte per character when every character of a value is at most
// U+00FF, two bytes per character for the whole value otherwise; keys count the same way.
function coutWebView(texte) {
  for (let i = 0; i < texte.length; i += 1) if (texte.charCodeAt(i) > 0xff) return texte.length * 2;
  return texte.length;
}

function generateur(graine) {
  let etat = graine >>> 0;
  return () => {
    etat = (etat * 1664525 + 1013904223) >>> 0;
    return etat / 2 ** 32;
  };
}

const REGIONS = ['Agadez', 'Diffa', 'Dosso', 'Maradi', 'Niamey', 'Tahoua', 'Tillabéri', 'Zinder'];
const CULTURES = ['Mil', 'Sorgho', 'Maïs', 'Riz', 'Niébé', 'Arachide', 'Oignon', 'Tomate', 'Sésame'];
const PRENOMS = ['Aïcha', 'Ibrahim', 'Mariama', 'Moussa', 'Fatouma', 'Abdou', 'Hadiza', 'Issoufou'];
const NOMS = ['Garba', 'Issa', 'Mahamadou', 'Souley', 'Abdoulaye', 'Hamani', 'Oumarou', 'Saidou'];

function uuid(aleatoire) {
  const hex = () => Math.floor(aleatoire() * 16).toString(16);
  return Array.from({ length: 32 }, hex)
    .join('')
    .replace(/^(.{8})(.{4})(.{4})(.{4})/, '$1-$2-$3-$4-');
}

const code = (prefixe, n) => `${prefixe}-${String(n).padStart(4, '0')}`;
const date = (aleatoire, annee) =>
  `${annee}-${String(1 + Math.floor(aleatoire() * 12)).padStart(2, '0')}-${String(1 + Math.floor(aleatoire() * 28)).padStart(2, '0')}`;
const horodatage = (aleatoire, annee) => `${date(aleatoire, annee)}T08:30:00.000Z`;
const choix = (aleatoire, liste) => liste[Math.floor(aleatoire() * liste.length)];

function installation(facteur) {
  const a = generateur(42);
  const annee = new Date().getFullYear();
  const nombre = (base) => Math.max(1, Math.round(base * facteur));
  const producteurs = Array.from({ length: nombre(2000) }, (_, i) => ({
    id: uuid(a),
    code: code('PRO', i + 1),
    createdAt: horodatage(a, annee - 1),
    nom: choix(a, NOMS),
    prenom: choix(a, PRENOMS),
    sexe: a() < 0.4 ? 'Femme' : 'Homme',
    categorieAge: a() < 0.3 ? 'Jeune' : 'Adulte',
    telephone: `+227 9${Math.floor(a() * 1e7)}`,
    region: choix(a, REGIONS),
    commune: `Commune ${Math.floor(a() * 200)}`,
    village: `Village ${Math.floor(a() * 900)}`,
    production: 'Céréales',
    statut: a() < 0.9 ? 'Actif' : 'Inactif',
  })).reverse();
  const exploitations = Array.from({ length: nombre(2000) }, (_, i) => ({
    id: uuid(a),
    code: code('EXP', i + 1),
    createdAt: horodatage(a, annee - 1),
    nom: `Exploitation ${choix(a, NOMS)} ${i + 1}`,
    producteurId: choix(a, producteurs).id,
    type: 'Individuelle',
    region: choix(a, REGIONS),
    departement: `Département ${Math.floor(a() * 60)}`,
    commune: `Commune ${Math.floor(a() * 200)}`,
    village: `Village ${Math.floor(a() * 900)}`,
    superficie: Math.round(a() * 200) / 10,
    orientation: 'Céréales',
    statut: a() < 0.9 ? 'Active' : 'Inactive',
  })).reverse();
  const recoltes = Array.from({ length: nombre(4000) }, (_, i) => ({
    id: uuid(a),
    code: code('REC', i + 1),
    createdAt: horodatage(a, annee),
    producteurId: choix(a, producteurs).id,
    exploitationId: choix(a, exploitations).id,
    culture: choix(a, CULTURES),
    parcelleId: '',
    cultureId: '',
    dateRecolte: date(a, a() < 0.5 ? annee : annee - 1),
    quantite: Math.round(a() * 5000),
    unite: a() < 0.8 ? 'kg' : 'sacs',
    prixVente: 150 + Math.round(a() * 300),
    observations: 'Récolte pesée au magasin',
  })).reverse();
  const articlesStock = Array.from({ length: nombre(500) }, (_, i) => ({
    id: uuid(a),
    code: code('STK', i + 1),
    createdAt: horodatage(a, annee),
    produit: choix(a, CULTURES),
    categorie: a() < 0.7 ? 'Récolte' : 'Intrant',
    quantite: Math.round(a() * 10000),
    unite: choix(a, ['kg', 'tonnes', 'sacs', 'unités']),
    emplacement: 'Magasin principal',
    seuilAlerte: Math.round(a() * 500),
    observations: 'Lot contrôlé',
  })).reverse();
  const mouvementsStock = Array.from({ length: nombre(6000) }, () => {
    const article = choix(a, articlesStock);
    const avant = Math.round(a() * 10000);
    const quantite = Math.round(a() * 500);
    return {
      id: uuid(a),
      stockId: article.id,
      stockCode: article.code,
      produit: article.produit,
      type: 'Entrée',
      quantite,
      avant,
      apres: avant + quantite,
      motif: 'Réception magasin',
      createdAt: horodatage(a, annee),
    };
  });
  const operationsFinancieres = Array.from({ length: nombre(3000) }, (_, i) => ({
    id: uuid(a),
    code: code('FIN', i + 1),
    createdAt: horodatage(a, annee),
    type: a() < 0.5 ? 'Recette' : 'Dépense',
    dateOperation: date(a, annee),
    libelle: `Opération ${i + 1}`,
    categorie: 'Intrants',
    montant: Math.round(a() * 500000),
    modePaiement: 'Espèces',
    observations: '',
  })).reverse();
  return {
    'tivoro-producteurs-v1': JSON.stringify(producteurs),
    'tivoro-exploitations-v1': JSON.stringify(exploitations),
    'tivoro-recoltes-v1': JSON.stringify(recoltes),
    'tivoro-stocks-v1': JSON.stringify(articlesStock),
    'tivoro-stock-movements-v1': JSON.stringify(mouvementsStock),
    'tivoro-finances-v1': JSON.stringify(operationsFinancieres),
  };
}

const taille = (entrees) =>
  Object.entries(entrees).reduce((somme, [cle, valeur]) => somme + coutWebView(cle) + coutWebView(valeur), 0);

function installationALaTaille(cible) {
  const essai = installation(1);
  return installation(cible / taille(essai));
}

// The root view marks its first commit; the time is counted from the navigation's start.
const MARQUE = 'tivoro-premier-rendu';
async function LIRE_PREMIER_RENDU(marque) {
  const limite = performance.now() + 20_000;
  while (performance.getEntriesByName(marque).length === 0) {
    if (performance.now() > limite) throw new Error(`no "${marque}" mark: is the front end current?`);
    await new Promise((f) => setTimeout(f, 10));
  }
  return performance.getEntriesByName(marque)[0].startTime;
}

// Where the time of a load goes, from the navigation's start.
async function DECOMPOSER(marque) {
  const navigation = performance.getEntriesByType('navigation')[0];
  const script = performance.getEntriesByType('resource').find((e) => e.name.endsWith('.js'));
  return {
    page: navigation?.responseEnd ?? NaN,
    script: script?.responseEnd ?? NaN,
    dom: navigation?.domInteractive ?? NaN,
    rendu: performance.getEntriesByName(marque)[0]?.startTime ?? NaN,
  };
}
const decomposition = (d) =>
  `page received ${ms(d.page)}, main script received ${ms(d.script)}, DOM ready ${ms(d.dom)}, first render ${ms(d.rendu)}`;

// One render of the dashboard: back from a light module, timed from the click to the commit.
async function MESURER_RENDUS(fois) {
  const bouton = (libelle) =>
    [...document.querySelectorAll('nav[aria-label="Modules TIVORO"] button')].find(
      (b) => b.querySelector('strong')?.textContent === libelle,
    );
  const attendreCommit = () =>
    new Promise((fini) => {
      const o = new MutationObserver(() => {
        o.disconnect();
        fini(performance.now());
      });
      o.observe(document.getElementById('root'), { childList: true, subtree: true, characterData: true });
    });
  while (document.querySelector('.splash')) await new Promise((f) => setTimeout(f, 20));
  const durees = [];
  for (let i = 0; i < fois; i += 1) {
    const ailleurs = attendreCommit();
    bouton('Carte SIG').click();
    await ailleurs;
    await new Promise((f) => setTimeout(f, 20));
    const commit = attendreCommit();
    const debut = performance.now();
    bouton('Tableau de bord').click();
    durees.push((await commit) - debut);
    await new Promise((f) => setTimeout(f, 20));
  }
  return durees;
}

const mediane = (valeurs) => [...valeurs].sort((x, y) => x - y)[Math.floor(valeurs.length / 2)];
const ms = (v) => (typeof v === 'number' && Number.isFinite(v) ? `${v.toFixed(1)} ms` : 'n/a');

const entrees = installationALaTaille(CIBLE_OCTETS);
const site = await servir();
const navigateur = await lancerChromium();
try {
  const contexte = await navigateur.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await contexte.newPage();
  await page.goto(site.url);

  await page.reload(); // warm the cache: every measured load below starts from the same state

  // The same load with empty storage, so the cost of the registers stands apart from the page's.
  const premiersVides = [];
  for (let i = 0; i < CHARGEMENTS; i += 1) {
    await page.reload();
    premiersVides.push(await page.evaluate(LIRE_PREMIER_RENDU, MARQUE));
  }

  await page.evaluate((donnees) => {
    localStorage.clear();
    for (const [cle, valeur] of Object.entries(donnees)) localStorage.setItem(cle, valeur);
  }, entrees);

  const premiers = [];
  for (let i = 0; i < CHARGEMENTS; i += 1) {
    await page.reload();
    premiers.push(await page.evaluate(LIRE_PREMIER_RENDU, MARQUE));
  }

  const rendus = await page.evaluate(MESURER_RENDUS, RENDUS);

  const compte = {
    producteurs: JSON.parse(entrees['tivoro-producteurs-v1']).length,
    exploitations: JSON.parse(entrees['tivoro-exploitations-v1']).length,
    recoltes: JSON.parse(entrees['tivoro-recoltes-v1']).length,
    stocks: JSON.parse(entrees['tivoro-stocks-v1']).length,
    mouvements: JSON.parse(entrees['tivoro-stock-movements-v1']).length,
    finances: JSON.parse(entrees['tivoro-finances-v1']).length,
  };
  console.log(`front end: ${dist}`);
  console.log(
    `machine load average: ${loadavg()
      .map((v) => v.toFixed(1))
      .join(' ')} on ${cpus().length} cores`,
  );
  console.log(`local storage: ${(taille(entrees) / 1e6).toFixed(2)} MB by the web view's count`);
  console.log(
    `records: ${Object.entries(compte)
      .map(([k, v]) => `${v} ${k}`)
      .join(', ')}`,
  );
  console.log(
    `headless Chromium, page load to first dashboard render: median ${ms(mediane(premiers))}, ` +
      `min ${ms(Math.min(...premiers))}, max ${ms(Math.max(...premiers))} (${CHARGEMENTS} loads; target < 300 ms)`,
  );
  console.log(`headless Chromium, last load: ${decomposition(await page.evaluate(DECOMPOSER, MARQUE))}`);
  console.log(
    `headless Chromium, same with empty storage: median ${ms(mediane(premiersVides))} (${CHARGEMENTS} loads)`,
  );
  console.log(
    `headless Chromium, one dashboard render: median ${ms(mediane(rendus))}, ` +
      `max ${ms(Math.max(...rendus))} (${RENDUS} renders; target < 16 ms)`,
  );
} finally {
  await navigateur.close();
  await site.fermer();
}

// --- The real window, driven through WebKitWebDriver, when the executable and a display exist.

// Only the test executable accepts WebDriver control; it is the release program with its test
// configuration.
const executable = resolve(process.env.QUOREL_TEST_EXE ?? join(racineDepot, 'build/src/app/tivoro-quorel-test'));
const IDENTIFIANT = 'com.tivoro.zemal.quorel';

async function webdriver(methode, url, corps) {
  if (process.env.QUOREL_BENCH_TRACE) console.error(methode, url.replace(/session\/[^/]+/, 'session/…'));
  const reponse = await fetch(url, {
    method: methode,
    headers: corps === undefined ? undefined : { 'content-type': 'application/json' },
    body: corps === undefined ? undefined : JSON.stringify(corps),
  });
  const { value } = await reponse.json();
  if (!reponse.ok) throw new Error(`WebDriver: ${value?.error ?? reponse.status}: ${value?.message ?? ''}`);
  return value;
}

function portLibre() {
  return new Promise((fini, echec) => {
    const serveur = createNetServer();
    serveur.once('error', echec);
    serveur.listen(0, '127.0.0.1', () => {
      const { port } = serveur.address();
      serveur.close(() => fini(port));
    });
  });
}

const attendre = (ms) => new Promise((fini) => setTimeout(fini, ms));

/** One start of the window on the data folders of `maison`; ends with the process. */
async function fenetre(maison) {
  const port = await portLibre();
  const pilote = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env: { ...process.env, ...maison.env },
    stdio: ['ignore', 'ignore', process.env.QUOREL_BENCH_TRACE ? 'inherit' : 'ignore'],
  });
  const base = `http://127.0.0.1:${port}`;
  for (let essai = 0; ; essai += 1) {
    try {
      await webdriver('GET', `${base}/status`);
      break;
    } catch (erreur) {
      if (essai > 150) throw erreur;
      await attendre(100);
    }
  }
  const { sessionId } = await webdriver('POST', `${base}/session`, {
    // "--automation" is what lets the driver into the window.
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: executable, args: ['--automation'] } } },
  });
  const session = `${base}/session/${sessionId}`;
  const executer = (fonction, ...args) =>
    webdriver('POST', `${session}/execute/async`, {
      script: `const fini = arguments[arguments.length - 1];
        (${fonction.toString()})(...Array.prototype.slice.call(arguments, 0, -1)).then(fini, (e) => fini({ erreur: String(e) }));`,
      args,
    });
  const fermer = async () => {
    await webdriver('DELETE', session).catch(() => undefined);
    // The window writes its storage out as it ends; its lock goes with its process.
    const verrou = join(maison.env.XDG_DATA_HOME, IDENTIFIANT, 'instance.lock');
    for (let essai = 0; essai < 100; essai += 1) {
      const code = await new Promise((fini) =>
        spawn('flock', ['-n', verrou, 'true'])
          .on('close', fini)
          .on('error', () => fini(0)),
      );
      if (code === 0) break;
      await attendre(100);
    }
    pilote.kill('SIGTERM');
  };
  return { executer, fermer };
}

async function mesurerFenetre() {
  if (!existsSync(executable)) return `skipped: no executable at ${executable} (set QUOREL_TEST_EXE)`;
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) return 'skipped: no display (run under xvfb-run -a)';
  const dossier = mkdtempSync(join(tmpdir(), 'quorel-bench-'));
  const maison = {
    env: {
      HOME: dossier,
      XDG_DATA_HOME: join(dossier, '.local/share'),
      XDG_CACHE_HOME: join(dossier, '.cache'),
      XDG_CONFIG_HOME: join(dossier, '.config'),
    },
  };
  try {
    const premiersVides = [];
    for (let i = 0; i < CHARGEMENTS; i += 1) {
      const vide = await fenetre(maison);
      premiersVides.push(await vide.executer(LIRE_PREMIER_RENDU, MARQUE));
      await vide.fermer();
    }

    const remplir = await fenetre(maison);
    await remplir.executer(async (donnees) => {
      localStorage.clear();
      for (const [cle, valeur] of Object.entries(donnees)) localStorage.setItem(cle, valeur);
    }, entrees);
    await remplir.fermer();

    const premiers = [];
    let rendus = [];
    let detail;
    for (let i = 0; i < CHARGEMENTS; i += 1) {
      const lancee = await fenetre(maison);
      premiers.push(await lancee.executer(LIRE_PREMIER_RENDU, MARQUE));
      if (i === CHARGEMENTS - 1) {
        detail = await lancee.executer(DECOMPOSER, MARQUE);
        rendus = await lancee.executer(MESURER_RENDUS, RENDUS);
      }
      await lancee.fermer();
    }
    return (
      `real window, start to first dashboard render: median ${ms(mediane(premiers))}, ` +
      `min ${ms(Math.min(...premiers))}, max ${ms(Math.max(...premiers))} (${CHARGEMENTS} starts; target < 300 ms)\n` +
      `real window, same with empty storage: median ${ms(mediane(premiersVides))} (${CHARGEMENTS} starts)\n` +
      `real window, last start: ${decomposition(detail)}\n` +
      `real window, one dashboard render: median ${ms(mediane(rendus))}, max ${ms(Math.max(...rendus))} ` +
      `(${RENDUS} renders; target < 16 ms)`
    );
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
}

console.log(await mesurerFenetre());
