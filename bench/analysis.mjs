// Analysis benchmark: the dashboard benchmark's large installation in local storage, then, in
// headless Chromium against the built front end, the time from a click on "Tableau national" to
// its first render, and the time from a change of its "Région" select or of a "Prévisions" slider
// to the updated screen.
//
//   node bench/analysis.mjs              ($QUOREL_DIST, else dist/)
//
// Each figure runs inside the page from the event's dispatch until the screen's DOM has changed
// and been laid out. Prints figures only; it passes or fails nothing.
import { cpus, loadavg } from 'node:os';
import { distFolder, serveDist } from './toolkit.mjs';
import { TAILLE_INSTALLATION, installationALaTaille, taille } from './installation.mjs';

const OUVERTURES = 15;
const CHANGEMENTS = 30;

// From a click on a module of the sidebar to its screen's heading, laid out. Between two openings
// a light module is shown, so that each opening mounts the screen afresh.
async function MESURER_OUVERTURES([libelle, titre, leger, fois]) {
  const bouton = (texte) =>
    [...document.querySelectorAll('nav[aria-label="Modules TIVORO"] button')].find(
      (b) => b.querySelector('strong')?.textContent === texte,
    );
  const present = () => [...document.querySelectorAll('main h1')].some((h) => h.textContent === titre);
  const attendre = (condition) =>
    new Promise((fini) => {
      if (condition()) return fini();
      const o = new MutationObserver(() => {
        if (!condition()) return;
        o.disconnect();
        fini();
      });
      o.observe(document.getElementById('root'), { childList: true, subtree: true });
    });
  const durees = [];
  for (let i = 0; i < fois; i += 1) {
    bouton(leger).click();
    await attendre(() => !present());
    await new Promise((f) => setTimeout(f, 30));
    const debut = performance.now();
    bouton(libelle).click();
    await attendre(present);
    void document.body.offsetHeight;
    durees.push(performance.now() - debut);
  }
  return durees;
}

// From a change event on a control to the screen's DOM changed and laid out.
async function MESURER_CHANGEMENTS([selecteur, valeurs, evenement, fois]) {
  const champ = document.querySelector(selecteur);
  if (!champ) throw new Error(`no control ${selecteur}`);
  const prototype = champ instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
  const ecrire = Object.getOwnPropertyDescriptor(prototype, 'value').set;
  const durees = [];
  for (let i = 0; i < fois; i += 1) {
    const change = new Promise((fini) => {
      const o = new MutationObserver(() => {
        o.disconnect();
        fini();
      });
      o.observe(document.getElementById('root'), { childList: true, subtree: true, characterData: true });
    });
    const debut = performance.now();
    ecrire.call(champ, valeurs[i % valeurs.length]);
    champ.dispatchEvent(new Event(evenement, { bubbles: true }));
    await change;
    void document.body.offsetHeight;
    durees.push(performance.now() - debut);
    await new Promise((f) => setTimeout(f, 20));
  }
  return durees;
}

const mediane = (valeurs) => [...valeurs].sort((x, y) => x - y)[Math.floor(valeurs.length / 2)];
const ms = (v) => `${v.toFixed(1)} ms`;
const resume = (durees) => `median ${ms(mediane(durees))}, max ${ms(Math.max(...durees))}`;

const entrees = installationALaTaille(TAILLE_INSTALLATION);
const site = await serveDist();
const navigateur = await site.browser();
try {
  const contexte = await navigateur.newContext({ viewport: { width: 1440, height: 900 } });
  // The weather screen is never opened here; nothing leaves the machine all the same.
  await contexte.route(
    (url) => url.hostname !== '127.0.0.1',
    (route) => route.abort(),
  );
  await contexte.addInitScript((donnees) => {
    if (localStorage.getItem('tivoro-producteurs-v1')) return;
    for (const [cle, valeur] of Object.entries(donnees)) localStorage.setItem(cle, valeur);
  }, entrees);
  const page = await contexte.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => document.querySelector('.splash') === null);

  const ouvertures = await page.evaluate(MESURER_OUVERTURES, [
    'Tableau national',
    '🇳🇪 Tableau national du Niger',
    'Carte SIG',
    OUVERTURES,
  ]);
  const regions = ['Agadez', 'Diffa', 'Dosso', 'Maradi', 'Niamey', 'Tahoua', 'Tillabéri', 'Zinder', ''];
  const region = await page.evaluate(MESURER_CHANGEMENTS, [
    '.analyseFiltres label:nth-child(2) select',
    regions,
    'change',
    CHANGEMENTS,
  ]);

  await page
    .getByRole('navigation', { name: 'Modules TIVORO' })
    .getByRole('button')
    .filter({ has: page.locator('strong:text-is("Prévisions")') })
    .click();
  await page.getByRole('slider', { name: 'Baisse pessimiste' }).waitFor();
  const pourcents = ['25', '30', '35', '40', '45', '50', '55', '60', '20'];
  const recoltes = await page.evaluate(MESURER_CHANGEMENTS, [
    'input[aria-label="Baisse pessimiste"]',
    pourcents,
    'input',
    CHANGEMENTS,
  ]);
  await page.getByRole('button', { name: '📦 Stocks', exact: true }).click();
  const stocks = await page.evaluate(MESURER_CHANGEMENTS, [
    'input[aria-label="Hausse optimiste"]',
    pourcents,
    'input',
    CHANGEMENTS,
  ]);

  console.log(`front end: ${distFolder()}`);
  console.log(
    `machine load average: ${loadavg()
      .map((v) => v.toFixed(1))
      .join(' ')} on ${cpus().length} cores`,
  );
  console.log(`local storage: ${(taille(entrees) / 1e6).toFixed(2)} MB by the web view's count`);
  console.log(
    `records: ${['producteurs', 'exploitations', 'recoltes', 'stocks']
      .map((nom) => `${JSON.parse(entrees[`tivoro-${nom}-v1`]).length} ${nom}`)
      .join(', ')}`,
  );
  console.log(
    `headless Chromium, click on "Tableau national" to its first render: ${resume(ouvertures)} ` +
      `(${OUVERTURES} openings; target < 200 ms)`,
  );
  console.log(
    `headless Chromium, "Région" change to the updated screen: ${resume(region)} (${CHANGEMENTS} changes; target < 50 ms)`,
  );
  console.log(
    `headless Chromium, "Prévisions" slider to the updated screen, harvests tab: ${resume(recoltes)}; ` +
      `stocks tab: ${resume(stocks)} (${CHANGEMENTS} changes each; target < 50 ms)`,
  );
} finally {
  await site.close();
}
