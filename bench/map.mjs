// Map benchmark: a generated base-map pack of 30,000 features close to 12 MB is imported into the
// offline map, in headless Chromium against the built front end and in the program's own window
// (WebKitGTK, driven through WebKitWebDriver with real pointer and wheel actions), the same page
// code in both; then the map is dragged and zoomed over it, with the wheel, the "+" and "−"
// buttons and double clicks. Prints, for each engine and with the window's ratio to Chromium: the
// time from choosing the file to the pack status; the time from a pointer move, a wheel step, a
// click or a double click to the next painted frame that shows it (median, 95th percentile, max);
// the time from the last step of a gesture to the painted frame of the base map sharp again at
// rest (its shapes drawn again at the view's scale, or their image painted at that scale); and
// how long input events wait for the page (from their time stamp to the page's first listener),
// during the gestures and while the base map is drawn again at rest.
//
//   xvfb-run -a -s '-screen 0 1600x1000x24' node bench/map.mjs [RUNS]
//
// RUNS (1 by default) Chromium pages and windows, alternated. $QUOREL_DIST (else dist/) and
// $QUOREL_TEST_EXE (else build/src/app/tivoro-quorel-test) choose what runs; $QUOREL_CAPTURES=DIR
// also saves PNGs of the window's map at rest after each kind of gesture (first run), to compare
// the drawing before and after a change. Prints figures only; it passes or fails nothing.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { DesktopApp, distFolder, serveDist, windowOptions, windowProgram } from './toolkit.mjs';
import { delay } from './processes.mjs';
import { statistiques } from './producteurs.mjs';

const ENTITES = 30_000;
const OCTETS_MAX = 12 * 1024 * 1024;
const DEPLACEMENTS = 150;
const PAS_PAR_GESTE = 4;
const MANCHES_MOLETTE = 6;
const MANCHES_BOUTONS = 4;
const MANCHES_DOUBLE_CLIC = 3;
const TOURS = Number(process.argv[2] ?? 1);
const LARGEUR = 1440;
const HAUTEUR = 900;
// How long the map waits after a gesture's last step before it draws the base map again.
const REPOS_MS = 200;

function generateur(graine) {
  let etat = graine >>> 0;
  return () => {
    etat = (etat * 1664525 + 1013904223) >>> 0;
    return etat / 2 ** 32;
  };
}

// Villages, tracks and field blocks spread over Niger, as a detailed local base map would hold.
function pack(positionsParForme) {
  const a = generateur(7);
  const arrondi = (v) => Math.round(v * 1e5) / 1e5;
  const forme = (lon, lat, n, fermee) => {
    const positions = Array.from({ length: n }, (_, i) => {
      const angle = (i / n) * 2 * Math.PI;
      const rayon = 0.01 + a() * 0.02;
      return [arrondi(lon + Math.cos(angle) * rayon), arrondi(lat + Math.sin(angle) * rayon)];
    });
    return fermee ? [...positions, positions[0]] : positions;
  };
  const features = Array.from({ length: ENTITES }, (_, i) => {
    const lon = 0.5 + a() * 15;
    const lat = 11.8 + a() * 11;
    const properties = { name: `Lieu ${i + 1}`, id: i + 1 };
    if (i % 3 === 0) {
      return {
        type: 'Feature',
        properties: { ...properties, place: 'village' },
        geometry: { type: 'Point', coordinates: [arrondi(lon), arrondi(lat)] },
      };
    }
    if (i % 3 === 1) {
      return {
        type: 'Feature',
        properties,
        geometry: { type: 'LineString', coordinates: forme(lon, lat, positionsParForme, false) },
      };
    }
    return {
      type: 'Feature',
      properties,
      geometry: { type: 'Polygon', coordinates: [forme(lon, lat, positionsParForme, true)] },
    };
  });
  return JSON.stringify({ type: 'FeatureCollection', features });
}

/** The largest pack under the 12 MB limit. */
function packSousLaLimite() {
  let texte = pack(4);
  for (let n = 5; ; n += 1) {
    const suivant = pack(n);
    if (Buffer.byteLength(suivant) > OCTETS_MAX) return texte;
    texte = suivant;
  }
}

// In the page: the time from one input event to the painted frame that shows the base map moved
// for it (the shown box of the base map takes another transform), and from the last event of a
// gesture to the painted frame where the base map is sharp: drawn again at the view's scale and
// shown unscaled, or shown by its image painted at the box's scale. A task queued from a frame's
// callbacks runs once that frame has been painted. Also how long each event waited for the page:
// the gesture's, and the pointer moves between gestures, which come while the base map is drawn
// again.
function OBSERVER_IMAGES(types) {
  const fond = () => [...document.querySelectorAll('.sigFond')].find((b) => b.style.visibility === 'visible');
  const etat = () => `${fond()?.style.transform}`;
  // The canvas shown; a build with one canvas a box shows that one.
  const image = () => fond()?.querySelector('canvas.sigFondVue') ?? fond()?.querySelector('canvas');
  // The engine writes a transform back with six significant digits: the scales are compared as numbers.
  const echelle = () => Number(/ scale\(([^)]*)\)$/.exec(etat())?.[1]);
  const imageNette = () =>
    Boolean(
      fond()?.classList.contains('sigFondImage') &&
      image()?.dataset.echelle &&
      Math.abs(echelle() / Number(image().dataset.echelle) - 1) < 1e-5,
    );
  const mesures = [];
  const repos = [];
  let attentes = [];
  let dernier = null;
  const apresImage = (fait) =>
    requestAnimationFrame(() => {
      const canal = new MessageChannel();
      canal.port1.onmessage = () => fait(performance.now());
      canal.port2.postMessage(0);
    });
  const verifier = () => {
    const courant = etat();
    const servies = attentes.filter((a) => a.avant !== courant);
    attentes = attentes.filter((a) => a.avant === courant);
    if (servies.length > 0) apresImage((fin) => servies.forEach((a) => mesures.push(fin - a.debut)));
    const formes = !fond()?.classList.contains('sigFondImage');
    if (dernier !== null && ((formes && courant.endsWith(' scale(1)')) || imageNette())) {
      const debut = dernier;
      dernier = null;
      apresImage((fin) => repos.push(fin - debut));
    }
  };
  new MutationObserver(verifier).observe(document.querySelector('.sigCadre'), {
    attributes: true,
    attributeFilter: ['style', 'class'],
    subtree: true,
  });
  const entree = [];
  const entreeRepos = [];
  for (const type of types) {
    window.addEventListener(
      type,
      (e) => {
        entree.push(performance.now() - e.timeStamp);
        attentes.push({ debut: e.timeStamp, avant: etat() });
        dernier = e.timeStamp;
      },
      true,
    );
  }
  if (!types.includes('pointermove')) {
    window.addEventListener('pointermove', (e) => entreeRepos.push(performance.now() - e.timeStamp), true);
  }
  window.__mesures = mesures;
  window.__repos = repos;
  window.__entree = entree;
  window.__entreeRepos = entreeRepos;
}

/** The centre of the element that a CSS selector finds. */
function CENTRE(selecteur) {
  const boite = document.querySelector(selecteur).getBoundingClientRect();
  return [boite.left + boite.width / 2, boite.top + boite.height / 2];
}

/** The map's centre, once it is scrolled into view. */
function CENTRE_CARTE() {
  const carte = document.querySelector('svg.sigCarte');
  carte.scrollIntoView({ block: 'center' });
  const boite = carte.getBoundingClientRect();
  return [boite.left + boite.width / 2, boite.top + boite.height / 2];
}

function OUVRIR_CARTE() {
  [...document.querySelectorAll('nav[aria-label="Modules TIVORO"] button')]
    .find((b) => b.querySelector('strong')?.textContent === 'Carte SIG')
    .click();
}

/** Whether the page is drawn and its splash gone. */
const PRETE = () =>
  document.querySelector('nav[aria-label="Modules TIVORO"]') !== null && !document.querySelector('.splash');

/** Shows the imported pack again, chosen in the list as the user does. */
function CHOISIR_PACK(nom) {
  const liste = document.querySelector('select[aria-label="Choisir un pack cartographique"]');
  const option = [...(liste?.options ?? [])].find((o) => o.textContent === nom);
  if (!option) return false;
  liste.value = option.value;
  liste.dispatchEvent(new Event('change', { bubbles: true }));
  return true;
}

/** Gives the file control a file, as the picker does. */
function DONNER_FICHIER([texte, nom]) {
  const champ = [...document.querySelectorAll('label.sigFichier')]
    .find((l) => l.textContent.includes('Ajouter un pack GeoJSON local'))
    .querySelector('input');
  const choix = new DataTransfer();
  choix.items.add(new File([texte], nom, { type: 'application/json' }));
  champ.files = choix.files;
  champ.dispatchEvent(new Event('change', { bubbles: true }));
}

function POINT_LIBRE([x0, y0]) {
  for (let rayon = 0; rayon < 200; rayon += 4) {
    for (let angle = 0; angle < 2 * Math.PI; angle += Math.PI / 8) {
      const [x, y] = [x0 + rayon * Math.cos(angle), y0 + rayon * Math.sin(angle)];
      const element = document.elementFromPoint(x, y);
      if (element?.closest('svg.sigCarte') && !element.closest('.sigLocalite, [role="button"]')) return [x, y];
    }
  }
  return [x0, y0];
}

function CHRONOMETRER_IMPORT() {
  const champ = [...document.querySelectorAll('label.sigFichier')]
    .find((l) => l.textContent.includes('Ajouter un pack GeoJSON local'))
    .querySelector('input');
  window.__import = new Promise((fini) => {
    champ.addEventListener(
      'change',
      () => {
        const debut = performance.now();
        const statut = document.querySelector('.sigStatutPack');
        new MutationObserver((_, o) => {
          if (!statut.textContent.startsWith('30000 objets')) return;
          o.disconnect();
          fini(performance.now() - debut);
        }).observe(statut, { childList: true, characterData: true, subtree: true });
      },
      { once: true, capture: true },
    );
  });
}

/** Whether the base map shows every feature of the pack, drawn at the view's scale: its shapes, or their image at that scale. */
function AU_REPOS(n) {
  const fond = [...document.querySelectorAll('.sigFond')].find((b) => b.style.visibility === 'visible');
  const image = fond?.querySelector('canvas.sigFondVue') ?? fond?.querySelector('canvas');
  return Boolean(
    fond?.style.transform.endsWith(' scale(1)') &&
    fond.querySelectorAll('path, circle').length === n &&
    (!fond.classList.contains('sigFondImage') || image?.dataset.echelle === '1'),
  );
}

// The first frame's callbacks run before its paint, the second's after it.
const PEINT = () => new Promise((fait) => requestAnimationFrame(() => requestAnimationFrame(fait)));

// --- The two engines, behind the same few gestures. Coordinates are the page's, in CSS pixels.

/** Headless Chromium through Playwright. */
function chromium(page) {
  return {
    nom: 'Chromium',
    run: (fn, arg) => page.evaluate(fn, arg),
    async ouvrir() {
      await page.goto(site.url);
      await page.waitForFunction(PRETE);
      await page.evaluate(OUVRIR_CARTE);
    },
    async recharger() {
      await page.reload();
      await page.waitForFunction(PRETE);
      await page.evaluate(OUVRIR_CARTE);
    },
    importer: () => page.getByLabel('Ajouter un pack GeoJSON local').setInputFiles(fichier),
    async glisser([x0, y0], points) {
      await page.mouse.move(x0, y0);
      await page.mouse.down();
      for (const [x, y] of points) await page.mouse.move(x, y);
      await page.mouse.up();
    },
    deplacer: (x, y) => page.mouse.move(x, y),
    async molette(x, y, dy) {
      await page.mouse.move(x, y);
      await page.mouse.wheel(0, dy);
    },
    cliquer: (x, y) => page.mouse.click(x, y),
    doubleCliquer: (x, y) => page.mouse.dblclick(x, y),
    capture: null,
  };
}

/** The program's window through the desktop harness: W3C pointer and wheel actions of WebKitWebDriver. */
function fenetre(app) {
  // Nothing is released between gestures: that would scroll the wheel back (see `molette`).
  const souris = (actions) =>
    app.perform([{ type: 'pointer', id: 'souris', parameters: { pointerType: 'mouse' }, actions }], { release: false });
  const vers = (x, y) => ({ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 });
  const appui = [
    { type: 'pointerDown', button: 0 },
    { type: 'pointerUp', button: 0 },
  ];
  // This driver reads a scroll's deltaY as the position the wheel reaches from where it was when the
  // input state was last released: each step gives the running position.
  let roue = 0;
  const attendre = async (fn, arg) => {
    while (!(await app.run(fn, arg))) await delay(50);
  };
  return {
    nom: 'window',
    run: (fn, arg) => app.run(fn, arg),
    async ouvrir() {
      await app.setWindowSize(LARGEUR, HAUTEUR);
      await attendre(PRETE);
      await app.run(OUVRIR_CARTE);
    },
    async recharger() {
      await app.execute('location.reload(); return null;');
      await delay(500);
      await attendre(PRETE);
      await app.run(OUVRIR_CARTE);
    },
    importer: () => app.run(DONNER_FICHIER, [texte, 'fond-detaille.geojson']),
    // One sequence, so that the button stays down; a short pause between moves, as a mouse reports them.
    glisser: ([x0, y0], points) =>
      souris([
        vers(x0, y0),
        { type: 'pointerDown', button: 0 },
        ...points.flatMap(([x, y]) => [vers(x, y), { type: 'pause', duration: 8 }]),
        { type: 'pointerUp', button: 0 },
      ]),
    deplacer: (x, y) => souris([vers(x, y)]),
    molette(x, y, dy) {
      roue += dy;
      const pas = { type: 'scroll', origin: 'viewport', x: Math.round(x), y: Math.round(y), deltaX: 0, deltaY: roue };
      return app.perform([{ type: 'wheel', id: 'molette', actions: [pas] }], { release: false });
    },
    cliquer: (x, y) => souris([vers(x, y), ...appui]),
    doubleCliquer: (x, y) => souris([vers(x, y), ...appui, ...appui]),
    capture: () => app.screenshot(),
  };
}

// --- One run on one engine.

async function tour(moteur, captures) {
  const attendre = async (fn, arg, ms = 120_000) => {
    const debut = Date.now();
    while (!(await moteur.run(fn, arg))) {
      if (Date.now() - debut > ms) throw new Error(`${moteur.nom}: timed out waiting for ${fn.name}`);
      await delay(50);
    }
  };
  const auRepos = async () => {
    await attendre(AU_REPOS, ENTITES);
    await moteur.run(PEINT);
  };
  const capturer = async (nom) => {
    if (!captures || !moteur.capture) return;
    await auRepos();
    await delay(500);
    writeFileSync(join(captures, `${nom}.png`), await moteur.capture());
  };
  await moteur.ouvrir();
  await attendre(() => document.querySelector('svg.sigCarte') !== null);
  await moteur.run(CHRONOMETRER_IMPORT);
  await moteur.importer();
  const import_ = await moteur.run(() => window.__import);
  const taille = await moteur.run(() => `${innerWidth}×${innerHeight}`);

  let [cx, cy] = await moteur.run(CENTRE_CARTE);
  await auRepos();
  await capturer('apres-import');
  await moteur.run(OBSERVER_IMAGES, ['pointermove']);
  const cercle = Array.from({ length: DEPLACEMENTS }, (_, i) => {
    const angle = ((i + 1) / DEPLACEMENTS) * 4 * Math.PI;
    return [cx + Math.cos(angle) * 150, cy + Math.sin(angle) * 80];
  });
  await moteur.glisser([cx, cy], cercle);
  await delay(300);
  const glisse = await moteur.run(() => window.__mesures);
  const entreeGlisse = await moteur.run(() => window.__entree);

  await moteur.recharger();
  await attendre(CHOISIR_PACK, 'fond-detaille.geojson');
  await attendre(() => document.querySelector('.sigStatutPack')?.textContent.startsWith('30000 objets'));
  [cx, cy] = await moteur.run(CENTRE_CARTE);
  await auRepos();
  // A user looks at the map just drawn before zooming: the engine rasterises it meanwhile.
  await delay(1000);

  // Each gesture is a few steps 150 ms apart, then a rest until the base map is drawn again, while
  // the pointer moves a little about the gesture's place.
  const repos = [];
  const entree = [];
  const entreeRepos = [];
  async function gestes(types, manches, lieu, pas) {
    await moteur.run(OBSERVER_IMAGES, types);
    for (let manche = 0; manche < manches; manche += 1) {
      const [reposAvant, entreeAvant] = await moteur.run(() => [window.__repos.length, window.__entree.length]);
      for (let i = 0; i < PAS_PAR_GESTE; i += 1) {
        await pas(manche);
        await delay(150);
      }
      // The driver's double clicks do not all reach the page as such: a round that none reached
      // has no rest to wait for.
      if ((await moteur.run(() => window.__entree.length)) === entreeAvant) continue;
      const debut = Date.now();
      for (let n = 0; !(await moteur.run((m) => window.__repos.length > m, reposAvant)); n += 1) {
        if (Date.now() - debut > 120_000) throw new Error(`${moteur.nom}: the base map was not drawn again`);
        const [x, y] = await lieu();
        await moteur.deplacer(x + (n % 2 === 0 ? 3 : -3), y);
        await delay(50);
      }
    }
    repos.push(...(await moteur.run(() => window.__repos)));
    entree.push(...(await moteur.run(() => window.__entree)));
    entreeRepos.push(...(await moteur.run(() => window.__entreeRepos)));
    return moteur.run(() => window.__mesures);
  }
  // Towards the user and back about a point off the centre, so that the pan changes too.
  const [mx, my] = [cx - 120, cy + 60];
  const molette = await gestes(
    ['wheel'],
    MANCHES_MOLETTE,
    () => [mx, my],
    (manche) => moteur.molette(mx, my, manche % 2 === 0 ? -100 : 100),
  );
  await capturer('apres-molette');
  const plus = await moteur.run(CENTRE, 'button[aria-label="Agrandir la carte"]');
  const moins = await moteur.run(CENTRE, 'button[aria-label="Réduire la carte"]');
  const boutons = await gestes(
    ['click'],
    MANCHES_BOUTONS,
    () => plus,
    (manche) => moteur.cliquer(...(manche % 2 === 0 ? plus : moins)),
  );
  await capturer('apres-boutons');
  // A click on a locality name or a marker chooses it and frames it: the double click lands on the
  // map itself, at the first point near (cx + 90, cy − 40) with neither under it.
  const libre = () => moteur.run(POINT_LIBRE, [cx + 90, cy - 40]);
  const doubles = await gestes(['dblclick'], MANCHES_DOUBLE_CLIC, libre, async () => {
    const [x, y] = await libre();
    await moteur.doubleCliquer(x, y);
  });
  await capturer('apres-double-clics');
  return {
    taille,
    import_: [import_],
    glisse,
    molette,
    boutons,
    doubles,
    repos,
    entree: [...entreeGlisse, ...entree],
    entreeRepos,
  };
}

// --- The run.

const programme = windowProgram();
const captures = process.env.QUOREL_CAPTURES ? resolve(process.env.QUOREL_CAPTURES) : null;
if (captures) mkdirSync(captures, { recursive: true });
const charge = () =>
  loadavg()
    .map((v) => v.toFixed(1))
    .join(' ');
const chargeAuDebut = charge();

const texte = packSousLaLimite();
// Chosen from a file on disk, as the picker gives it, rather than sent through the driver.
const dossier = mkdtempSync(join(tmpdir(), 'quorel-bench-carte-'));
const fichier = join(dossier, 'fond-detaille.geojson');
writeFileSync(fichier, texte);
const site = await serveDist();
const navigateur = await site.browser();
const resultats = { window: [], Chromium: [] };
try {
  for (let n = 0; n < TOURS; n += 1) {
    const contexte = await navigateur.newContext({ viewport: { width: LARGEUR, height: HAUTEUR } });
    resultats.Chromium.push(await tour(chromium(await contexte.newPage()), null));
    await contexte.close();
    const app = await DesktopApp.start({ ...windowOptions, executable: programme });
    try {
      resultats.window.push(await tour(fenetre(app), n === 0 ? captures : null));
    } finally {
      await app.close();
    }
  }
} finally {
  await site.close();
  rmSync(dossier, { recursive: true, force: true });
}

// --- The table: every run's values pooled, and the median of each run's medians.

const nombre = (v) => (Number.isFinite(v) ? v.toFixed(v >= 100 ? 0 : 1) : '');
const rapport = (v, base) =>
  Number.isFinite(v) && Number.isFinite(base) && base > 0 ? `${(v / base).toFixed(1)}×` : '';
const valeurs = (cote, champ) => resultats[cote].flatMap((r) => r[champ]);
const medianesDesTours = (cote, champ) =>
  statistiques(resultats[cote].map((r) => statistiques(r[champ]).mediane)).mediane;
const lignes = [
  ['import → pack status', 'import_', '< 2500'],
  ['drag, pointer move → painted frame', 'glisse', 'median < 50, p95 < 100'],
  ['wheel step → painted frame', 'molette', 'median < 50, p95 < 100'],
  ['"+" and "−" → painted frame', 'boutons', 'median < 50, p95 < 100'],
  ['double click → painted frame', 'doubles', 'median < 50, p95 < 100'],
  [`gesture's last step → sharp at rest (${REPOS_MS} ms wait)`, 'repos', '< 1000'],
  ['input wait, gesture events', 'entree', '< 100'],
  ['input wait, pointer moves while drawn again', 'entreeRepos', '< 100'],
];
console.log(`front end: ${distFolder()}; window: ${programme}`);
console.log(`machine load average: ${chargeAuDebut} at the start, ${charge()} at the end, on ${cpus().length} cores`);
console.log(
  `pack: ${ENTITES} features, ${Buffer.byteLength(texte)} bytes (limit ${OCTETS_MAX}); ${TOURS} runs a side; ` +
    `page ${resultats.window[0].taille} in the window, ${resultats.Chromium[0].taille} in Chromium`,
);
console.log(
  'figure (ms)'.padEnd(56) +
    ['window', 'Chromium', '÷Chr.'].map((t) => t.padStart(9)).join('') +
    '   window p95 / max' +
    '   Chromium p95 / max' +
    '   count' +
    '   target',
);
for (const [nom, champ, cible] of lignes) {
  const f = statistiques(valeurs('window', champ));
  const c = statistiques(valeurs('Chromium', champ));
  const [mf, mc] = [medianesDesTours('window', champ), medianesDesTours('Chromium', champ)];
  console.log(
    nom.padEnd(56) +
      nombre(mf).padStart(9) +
      nombre(mc).padStart(9) +
      rapport(mf, mc).padStart(9) +
      `${nombre(f.p95)} / ${nombre(f.max)}`.padStart(18) +
      ` (${rapport(f.p95, c.p95)})`.padEnd(8) +
      `${nombre(c.p95)} / ${nombre(c.max)}`.padStart(13) +
      `${valeurs('window', champ).length}/${valeurs('Chromium', champ).length}`.padStart(10) +
      `   ${cible}`,
  );
}
console.log("medians: the median of the runs' medians; p95 and max over every run's values");
for (const [nom, champ] of lignes)
  console.log(
    `  ${nom}, per run: window ${resultats.window.map((r) => nombre(statistiques(r[champ]).mediane)).join(', ')}; ` +
      `Chromium ${resultats.Chromium.map((r) => nombre(statistiques(r[champ]).mediane)).join(', ')}`,
  );
if (captures) console.log(`the window's map at rest saved in ${captures}`);
