// Dashboard benchmark: a large installation in local storage (about 4.5 MB by the web view's
// count), the time from page load to the dashboard's first render, and the time of one render of
// the dashboard, in headless Chromium against the built front end and in the real window.
//
//   xvfb-run -a node bench/dashboard.mjs   ($QUOREL_DIST, else dist/; $QUOREL_TEST_EXE, else
//                                          build/src/app/tivoro-quorel-test, for the real window)
//
// Prints figures only; it passes or fails nothing.
import { existsSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import {
  DesktopApp,
  distFolder,
  repository,
  seedStorage,
  serveDist,
  temporaryHome,
  windowOptions,
} from './toolkit.mjs';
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
const site = await serveDist();
const navigateur = await site.browser();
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
  console.log(`front end: ${distFolder()}`);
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
  await site.close();
}

// --- The real window, driven through WebKitWebDriver, when the executable and a display exist.

// Only the test executable accepts WebDriver control; it is the release program with its test
// configuration.
const executable = resolve(process.env.QUOREL_TEST_EXE ?? join(repository, 'build/src/app/tivoro-quorel-test'));
async function mesurerFenetre() {
  if (!existsSync(executable)) return `skipped: no executable at ${executable} (set QUOREL_TEST_EXE)`;
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) return 'skipped: no display (run under xvfb-run -a)';
  const maison = temporaryHome();
  try {
    const premiersVides = [];
    for (let i = 0; i < CHARGEMENTS; i += 1) {
      const vide = await DesktopApp.start({ ...windowOptions, executable, home: maison });
      premiersVides.push(await vide.run(LIRE_PREMIER_RENDU, MARQUE));
      await vide.close();
    }

    await seedStorage(maison, entrees, { ...windowOptions, executable });

    const premiers = [];
    let rendus = [];
    let detail;
    for (let i = 0; i < CHARGEMENTS; i += 1) {
      const lancee = await DesktopApp.start({ ...windowOptions, executable, home: maison });
      premiers.push(await lancee.run(LIRE_PREMIER_RENDU, MARQUE));
      if (i === CHARGEMENTS - 1) {
        detail = await lancee.run(DECOMPOSER, MARQUE);
        rendus = await lancee.run(MESURER_RENDUS, RENDUS);
      }
      await lancee.close();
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
    await maison.remove();
  }
}

console.log(await mesurerFenetre());
