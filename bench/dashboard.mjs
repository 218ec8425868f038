// Dashboard benchmark: a large installation in local storage (about 4.5 MB by the web view's
// count), the time from page load to the dashboard's first render, and the time of one render of
// the dashboard, in headless Chromium against the built front end.
//
//   node bench/dashboard.mjs            (uses $QUOREL_DIST, else dist/)
//
// Prints figures only; it passes or fails nothing.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { cpus, loadavg } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const racineDepot = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(racineDepot, 'frontend', 'package.json'));
const { chromium } = require('playwright-core');

const dist = resolve(process.env.QUOREL_DIST ?? join(racineDepot, 'dist'));
const CIBLE_OCTETS = 4_500_000;
const CHARGEMENTS = 5;
const RENDUS = 30;

if (!existsSync(join(dist, 'index.html'))) {
  console.error(`Front end not built: ${dist}/index.html is missing`);
  process.exit(1);
}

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
  return Array.from({ length: 32 }, hex).join('').replace(/^(.{8})(.{4})(.{4})(.{4})/, '$1-$2-$3-$4-');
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

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };

async function servir() {
  const serveur = createServer(async (requete, reponse) => {
    const chemin = normalize(decodeURIComponent(new URL(requete.url ?? '/', 'http://x').pathname));
    const fichier = chemin === '/' || !extname(chemin) ? '/index.html' : chemin;
    try {
      const corps = await readFile(join(dist, fichier));
      reponse.writeHead(200, { 'content-type': TYPES[extname(fichier)] ?? 'application/octet-stream' });
      reponse.end(corps);
    } catch {
      reponse.writeHead(404).end();
    }
  });
  await new Promise((fini) => serveur.listen(0, '127.0.0.1', fini));
  return { url: `http://127.0.0.1:${serveur.address().port}/`, fermer: () => new Promise((f) => serveur.close(f)) };
}

const mediane = (valeurs) => [...valeurs].sort((x, y) => x - y)[Math.floor(valeurs.length / 2)];
const ms = (v) => `${v.toFixed(1)} ms`;

const entrees = installationALaTaille(CIBLE_OCTETS);
const site = await servir();
const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});
try {
  const contexte = await navigateur.newContext({ viewport: { width: 1440, height: 900 } });
  // Marks the first commit of the dashboard, measured from the navigation's start.
  await contexte.addInitScript(() => {
    const observateur = new MutationObserver(() => {
      if (document.querySelector('.hero') && !('__premierRendu' in window)) {
        window.__premierRendu = performance.now();
        observateur.disconnect();
      }
    });
    observateur.observe(document, { childList: true, subtree: true });
  });
  const page = await contexte.newPage();
  await page.goto(site.url);

  // The same load with empty storage, so the cost of the registers stands apart from the page's.
  const premiersVides = [];
  for (let i = 0; i < CHARGEMENTS; i += 1) {
    await page.reload();
    await page.waitForFunction(() => '__premierRendu' in window);
    premiersVides.push(await page.evaluate(() => window.__premierRendu));
  }

  await page.evaluate((donnees) => {
    localStorage.clear();
    for (const [cle, valeur] of Object.entries(donnees)) localStorage.setItem(cle, valeur);
  }, entrees);

  const premiers = [];
  for (let i = 0; i < CHARGEMENTS; i += 1) {
    await page.reload();
    await page.waitForFunction(() => '__premierRendu' in window);
    premiers.push(await page.evaluate(() => window.__premierRendu));
  }

  await page.waitForFunction(() => document.querySelector('.splash') === null);
  // One render of the dashboard: back from a light module, timed from the click to the commit.
  const rendus = await page.evaluate(async (fois) => {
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
  }, RENDUS);

  const compte = {
    producteurs: JSON.parse(entrees['tivoro-producteurs-v1']).length,
    exploitations: JSON.parse(entrees['tivoro-exploitations-v1']).length,
    recoltes: JSON.parse(entrees['tivoro-recoltes-v1']).length,
    stocks: JSON.parse(entrees['tivoro-stocks-v1']).length,
    mouvements: JSON.parse(entrees['tivoro-stock-movements-v1']).length,
    finances: JSON.parse(entrees['tivoro-finances-v1']).length,
  };
  console.log(`front end: ${dist}`);
  console.log(`machine load average: ${loadavg().map((v) => v.toFixed(1)).join(' ')} on ${cpus().length} cores`);
  console.log(`local storage: ${(taille(entrees) / 1e6).toFixed(2)} MB by the web view's count`);
  console.log(`records: ${Object.entries(compte).map(([k, v]) => `${v} ${k}`).join(', ')}`);
  console.log(
    `headless Chromium, page load to first dashboard render: median ${ms(mediane(premiers))}, ` +
      `min ${ms(Math.min(...premiers))}, max ${ms(Math.max(...premiers))} (${CHARGEMENTS} loads; target < 300 ms)`,
  );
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
