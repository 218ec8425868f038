// Speed and memory of the desktop window, in one run, beside headless Chromium on the same built
// front end and beside the floor (a bare WebKitGTK window loading an almost empty page):
//   - the producers' search with 5,000 producers: keydown → table updated, keydown → frame drawn;
//   - opening the producers' screen: click → frame drawn;
//   - start-up: the program's exec → first contentful paint (the page's splash, empty data folders),
//     and → the root view's first render (its own mark);
//   - resident memory once idle, the program and every process it started;
//   - the peak resident memory of the host process alone (after the search as well).
// Each figure is printed with its ratio to Chromium's or the floor's and with the target it has.
//
//   xvfb-run -a -s '-screen 0 1600x1000x24' node bench/window.mjs [RUNS]
//
// RUNS (5 by default) windows, floors and page loads, interleaved so that a change of the machine's
// load falls on every side alike. $QUOREL_DIST (else dist/) and $QUOREL_TEST_EXE (else
// build/src/app/tivoro-quorel-test) choose what runs; $QUOREL_CAPTURES=DIR also saves PNGs of the
// main screens of the window there, to compare the look before and after a change.
// Prints figures only; it passes or fails nothing.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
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
  windowProgram,
} from './toolkit.mjs';
import { CLE_PRODUCTEURS, MESURER_FRAPPES, producteurs, statistiques } from './producteurs.mjs';
import { delay, descendantsMemoryKiB, memoryKiB, startedAt } from './processes.mjs';

const TOURS = Number(process.argv[2] ?? 5);
const NOMBRE_PRODUCTEURS = 5000;
const OUVERTURES = 4; // openings of the producers' screen per window or page load
const FRAPPES = 6; // "f" typed then erased, per window or page load
const RECHERCHE = 'input[placeholder^="Rechercher par nom"]';
const MARQUE_PREMIER_RENDU = 'tivoro-premier-rendu';

const programme = windowProgram();
const captures = process.env.QUOREL_CAPTURES ? resolve(process.env.QUOREL_CAPTURES) : null;

function plancher() {
  const source = join(repository, 'bench/startup_floor.c');
  const sortie = join(repository, 'bench/out/startup-floor');
  if (!existsSync(sortie) || statSync(sortie).mtimeMs < statSync(source).mtimeMs) {
    mkdirSync(join(repository, 'bench/out'), { recursive: true });
    const drapeaux = execFileSync('pkg-config', ['--cflags', '--libs', 'webkit2gtk-4.1', 'gtk+-3.0'], {
      encoding: 'utf8',
    });
    execFileSync('sh', ['-c', `cc -O2 -o "${sortie}" "${source}" ${drapeaux}`], { stdio: 'inherit' });
  }
  return sortie;
}

/** The program's window on `maison`, through the toolkit's WebKitWebDriver harness. */
function openWindow(chemin, maison) {
  return DesktopApp.start({
    ...windowOptions,
    executable: chemin,
    home: maison,
    origin: chemin === programme ? undefined : 'plancher://localhost',
  });
}

// --- What runs inside the page, in both engines.

/** Waits until the splash is gone and frames come again. */
async function PRET() {
  while (!document.querySelector('.shell') || document.querySelector('.splash'))
    await new Promise((fini) => setTimeout(fini, 20));
  for (let i = 0; i < 3; i += 1) await new Promise((fini) => requestAnimationFrame(fini));
}

/** How many producers the page holds: the benchmark stops when the register is not there. */
const NOMBRE_ENREGISTRE = (cle) => JSON.parse(localStorage.getItem(cle) ?? '[]').length;
function verifierRegistre(nombre, cote) {
  if (nombre !== NOMBRE_PRODUCTEURS) throw new Error(`${cote}: ${nombre} producers stored, not ${NOMBRE_PRODUCTEURS}`);
}

const MESURES_FAITES = (n) => window.__mesures.length > n && window.__mesures[n].suivante > 0;

/** Opens the producers' screen `fois` times from a light screen: click → "image" and "suivante". */
async function MESURER_OUVERTURES(fois) {
  const bouton = (libelle) =>
    [...document.querySelectorAll('nav[aria-label="Modules TIVORO"] button')].find(
      (b) => b.querySelector('strong')?.textContent === libelle,
    );
  const image = () => new Promise((fini) => requestAnimationFrame(() => setTimeout(fini)));
  const resultats = [];
  for (let i = 0; i < fois; i += 1) {
    bouton('Carte SIG').click();
    await image();
    await new Promise((fini) => setTimeout(fini, 150));
    const debut = performance.now();
    bouton('Producteurs').click();
    const mesure = { image: 0, suivante: 0 };
    await new Promise((fini) =>
      requestAnimationFrame(() => {
        setTimeout(() => (mesure.image = performance.now() - debut));
        requestAnimationFrame(() => {
          mesure.suivante = performance.now() - debut;
          fini();
        });
      }),
    );
    resultats.push(mesure);
    await new Promise((fini) => setTimeout(fini, 150));
  }
  return resultats;
}

// --- The processes of the window, from /proc.

function enfantsDe(pid) {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

/** Processor time (user and system) of a process, in ms. */
function processeurMs(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const champs = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(champs[11]) + Number(champs[12])) * 10;
  } catch {
    return NaN;
  }
}

const processusDeFenetre = (pid) => [pid, ...enfantsDe(pid)];

// --- Start-up and memory, window and floor alike, on empty data folders.

async function demarrage(chemin) {
  const maison = temporaryHome();
  try {
    const fenetre = await openWindow(chemin, maison);
    let rendu = null;
    for (let i = 0; i < 400 && rendu === null; i += 1) {
      rendu = await fenetre
        .run(() => {
          const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
          return paint ? performance.timeOrigin + paint.startTime : null;
        })
        .catch(() => null);
      if (rendu === null) await delay(25);
    }
    const lance = startedAt(fenetre.hostPid);
    await delay(3000);
    // The root view's own mark: its first frame's DOM in place (none on the floor's page).
    const vue = await fenetre.run((marque) => {
      const entree = performance.getEntriesByName(marque)[0];
      return entree ? performance.timeOrigin + entree.startTime : null;
    }, MARQUE_PREMIER_RENDU);
    const resultat = {
      premierRendu: rendu === null ? NaN : rendu - lance,
      vueRendue: vue === null ? NaN : vue - lance,
      memoire: descendantsMemoryKiB(fenetre.driverPid) / 1024,
      hote: memoryKiB(fenetre.hostPid, 'VmHWM') / 1024,
    };
    await fenetre.close();
    return resultat;
  } finally {
    await maison.remove();
  }
}

// --- The search and the opening of the producers' screen.

const registre = JSON.stringify(producteurs(NOMBRE_PRODUCTEURS));

async function ecranChromium(page) {
  await page.reload();
  await page.evaluate(PRET);
  verifierRegistre(await page.evaluate(NOMBRE_ENREGISTRE, CLE_PRODUCTEURS), 'Chromium');
  const ouvertures = await page.evaluate(MESURER_OUVERTURES, OUVERTURES);
  await page.locator(RECHERCHE).click();
  await page.evaluate(MESURER_FRAPPES);
  for (let i = 0; i < FRAPPES * 2; i += 1) {
    await page.keyboard.press(i % 2 === 0 ? 'f' : 'Backspace');
    await page.waitForFunction(MESURES_FAITES, i);
  }
  return { ouvertures, frappes: await page.evaluate(() => window.__mesures) };
}

async function ecranFenetre(maison, tour) {
  const fenetre = await openWindow(programme, maison);
  try {
    await fenetre.run(PRET);
    verifierRegistre(await fenetre.run(NOMBRE_ENREGISTRE, CLE_PRODUCTEURS), 'window');
    if (captures && tour === 0) await capturer(fenetre);
    const ouvertures = await fenetre.run(MESURER_OUVERTURES, OUVERTURES);
    await fenetre.clickSelector(RECHERCHE);
    await fenetre.run(MESURER_FRAPPES);
    const processus = processusDeFenetre(fenetre.hostPid);
    const avant = processus.map(processeurMs);
    for (let i = 0; i < FRAPPES * 2; i += 1) {
      await fenetre.pressKey(i % 2 === 0 ? 'f' : '\uE003');
      while (!(await fenetre.run(MESURES_FAITES, i))) await delay(10);
    }
    const processeur = processus.map((pid, rang) => processeurMs(pid) - avant[rang]).reduce((a, b) => a + b, 0);
    const frappes = await fenetre.run(() => window.__mesures);
    return {
      ouvertures,
      frappes,
      processeur: processeur / frappes.length,
      hote: memoryKiB(fenetre.hostPid, 'VmHWM') / 1024,
    };
  } finally {
    await fenetre.close();
  }
}

/** PNGs of the main screens, as the window draws them. */
async function capturer(fenetre) {
  mkdirSync(captures, { recursive: true });
  const ecran = async (libelle, nom) => {
    await fenetre.openModule(libelle);
    await delay(300);
    writeFileSync(join(captures, `${nom}.png`), await fenetre.screenshot());
  };
  await ecran('Tableau de bord', 'tableau-de-bord');
  await ecran('Exploitations', 'exploitations');
  await ecran('Paramètres', 'parametres');
  await ecran('Producteurs', 'producteurs');
  await fenetre.clickSelector('.moduleHeader button');
  await delay(300);
  writeFileSync(join(captures, 'dialogue-producteur.png'), await fenetre.screenshot());
  await fenetre.clickSelector('.modalHeader button');
  await fenetre.run(() => window.scrollTo(0, 40000));
  await delay(300);
  writeFileSync(join(captures, 'producteurs-defiles.png'), await fenetre.screenshot());
  await fenetre.run(() => window.scrollTo(0, 0));
}

// --- The run.

const charge = () =>
  loadavg()
    .map((v) => v.toFixed(1))
    .join(' ');
const chargeAuDebut = charge();
const floor = plancher();

const site = await serveDist();
const navigateur = await site.browser();
const contexte = await navigateur.newContext({ viewport: { width: 1440, height: 900 } });
await contexte.addInitScript(
  ([cle, texte]) => {
    if (!localStorage.getItem(cle)) localStorage.setItem(cle, texte);
  },
  [CLE_PRODUCTEURS, registre],
);
const page = await contexte.newPage();
await page.goto(site.url);

const maison = temporaryHome();
await seedStorage(maison, { [CLE_PRODUCTEURS]: registre }, { ...windowOptions, executable: programme });

const mesures = { fenetre: [], chromium: [], demarrageFenetre: [], demarragePlancher: [] };
try {
  for (let tour = 0; tour < TOURS; tour += 1) {
    mesures.demarrageFenetre.push(await demarrage(programme));
    mesures.demarragePlancher.push(await demarrage(floor));
    mesures.chromium.push(await ecranChromium(page));
    mesures.fenetre.push(await ecranFenetre(maison, tour));
  }
} finally {
  await site.close();
  await maison.remove();
}

// --- The table.

const frappesF = (cote) => mesures[cote].flatMap((t) => t.frappes).filter((m) => m.requete === 'f');
const ouvertures = (cote) => mesures[cote].flatMap((t) => t.ouvertures);
const de = (liste, champ) => statistiques(liste.map((m) => m[champ]));
const lignes = [...new Set(frappesF('fenetre').map((m) => m.lignes))].join(', ');
const f = { fenetre: frappesF('fenetre'), chromium: frappesF('chromium') };
const o = { fenetre: ouvertures('fenetre'), chromium: ouvertures('chromium') };
const demarrageF = (champ) => statistiques(mesures.demarrageFenetre.map((m) => m[champ])).mediane;
const demarrageP = (champ) => statistiques(mesures.demarragePlancher.map((m) => m[champ])).mediane;
const pic = statistiques([...mesures.fenetre.map((m) => m.hote), ...mesures.demarrageFenetre.map((m) => m.hote)]);

const tableau = [
  [
    'search "f", keydown → table updated, median (ms)',
    de(f.fenetre, 'table').mediane,
    de(f.chromium, 'table').mediane,
    NaN,
    '',
  ],
  [
    'search "f", keydown → frame drawn, median (ms)',
    de(f.fenetre, 'image').mediane,
    de(f.chromium, 'image').mediane,
    NaN,
    '< 100, ≤ 1.5× Chromium',
  ],
  [
    'search "f", keydown → frame drawn, p95 (ms)',
    de(f.fenetre, 'image').p95,
    de(f.chromium, 'image').p95,
    NaN,
    '< 150',
  ],
  [
    'search "f", keydown → frame on screen, median (ms)',
    de(f.fenetre, 'suivante').mediane,
    de(f.chromium, 'suivante').mediane,
    NaN,
    '',
  ],
  [
    'open "Producteurs", click → frame drawn, median (ms)',
    de(o.fenetre, 'image').mediane,
    de(o.chromium, 'image').mediane,
    NaN,
    '< 150',
  ],
  [
    'open "Producteurs", click → frame on screen, median (ms)',
    de(o.fenetre, 'suivante').mediane,
    de(o.chromium, 'suivante').mediane,
    NaN,
    '',
  ],
  ['start-up, exec → first render (ms)', demarrageF('premierRendu'), NaN, demarrageP('premierRendu'), '≤ 1.25× floor'],
  ['start-up, exec → root view rendered (ms)', demarrageF('vueRendue'), NaN, demarrageP('premierRendu'), ''],
  ['resident memory idle, all processes (MiB)', demarrageF('memoire'), NaN, demarrageP('memoire'), '≤ 1.25× floor'],
  ['peak resident memory, host process (MiB)', pic.max, NaN, demarrageP('hote'), '< 80'],
];

const nombre = (v) => (Number.isFinite(v) ? v.toFixed(v >= 100 ? 0 : 1) : '');
const rapport = (v, base) => (Number.isFinite(v) && Number.isFinite(base) ? `${(v / base).toFixed(2)}×` : '');
console.log(`front end: ${distFolder()}; window: ${programme}`);
console.log(`machine load average: ${chargeAuDebut} at the start, ${charge()} at the end, on ${cpus().length} cores`);
console.log(
  `${TOURS} runs; ${NOMBRE_PRODUCTEURS} producers; after "f" the table draws ${lignes} rows; ` +
    `${f.fenetre.length} keystrokes "f" and ${o.fenetre.length} openings a side`,
);
console.log(
  'figure'.padEnd(58) +
    'window'.padStart(9) +
    'Chromium'.padStart(10) +
    'floor'.padStart(9) +
    '÷Chromium'.padStart(11) +
    '÷floor'.padStart(9) +
    '   target',
);
for (const [nom, valeur, chromium, base, cible] of tableau)
  console.log(
    nom.padEnd(58) +
      nombre(valeur).padStart(9) +
      nombre(chromium).padStart(10) +
      nombre(base).padStart(9) +
      rapport(valeur, chromium).padStart(11) +
      rapport(valeur, base).padStart(9) +
      (cible ? `   ${cible}` : ''),
  );
console.log(
  `start-up per run (ms): window ${mesures.demarrageFenetre.map((m) => Math.round(m.premierRendu)).join(', ')}; ` +
    `floor ${mesures.demarragePlancher.map((m) => Math.round(m.premierRendu)).join(', ')}`,
);
console.log(
  `window, processor time per keystroke (host and its web and network processes): median ${nombre(
    statistiques(mesures.fenetre.map((m) => m.processeur)).mediane,
  )} ms; host peak per run (MiB): ${mesures.fenetre.map((m) => nombre(m.hote)).join(', ')}`,
);
if (captures) console.log(`screens of the window saved in ${captures}`);
