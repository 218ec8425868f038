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
import { TAILLE_INSTALLATION, installationALaTaille, taille } from './installation.mjs';

const CHARGEMENTS = 5;
const RENDUS = 30;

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

const entrees = installationALaTaille(TAILLE_INSTALLATION);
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
