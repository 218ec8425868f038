// Map benchmark: a generated base-map pack of 30,000 features close to 12 MB is imported into the
// offline map, in headless Chromium against the built front end; then the map is dragged and
// zoomed over it, with the wheel, the "+" and "−" buttons and double clicks. Prints the time from
// choosing the file to the pack status, the time from a pointer move, a wheel step, a click or a
// double click to the next painted frame that shows it (median, 95th percentile, max), and the time
// from the last step of a gesture to the painted frame of the base map drawn again at rest.
//
//   node bench/map.mjs   ($QUOREL_DIST, else dist/)
//
// Prints figures only; it passes or fails nothing.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { distFolder, serveDist } from './toolkit.mjs';

const ENTITES = 30_000;
const OCTETS_MAX = 12 * 1024 * 1024;
const DEPLACEMENTS = 150;
const PAS_PAR_GESTE = 4;
const MANCHES_MOLETTE = 6;
const MANCHES_BOUTONS = 4;
const MANCHES_DOUBLE_CLIC = 3;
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
// gesture to the painted frame where the base map, drawn again at the view's scale, is shown
// unscaled. A task queued from a frame's callbacks runs once that frame has been painted.
function OBSERVER_IMAGES(types) {
  const fond = () => [...document.querySelectorAll('.sigFond')].find((b) => b.style.visibility === 'visible');
  const etat = () => `${fond()?.style.transform}`;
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
    if (dernier !== null && courant.endsWith(' scale(1)')) {
      const debut = dernier;
      dernier = null;
      apresImage((fin) => repos.push(fin - debut));
    }
  };
  new MutationObserver(verifier).observe(document.querySelector('.sigCadre'), {
    attributes: true,
    attributeFilter: ['style'],
    subtree: true,
  });
  for (const type of types) {
    window.addEventListener(
      type,
      (e) => {
        attentes.push({ debut: e.timeStamp, avant: etat() });
        dernier = e.timeStamp;
      },
      true,
    );
  }
  window.__mesures = mesures;
  window.__repos = repos;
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

/** Waits until the base map shows every feature of the pack, drawn at the view's scale, and is painted. */
async function auRepos(page) {
  await page.waitForFunction(
    (n) => {
      const fond = [...document.querySelectorAll('.sigFond')].find((b) => b.style.visibility === 'visible');
      return fond?.style.transform.endsWith(' scale(1)') && fond.querySelectorAll('path, circle').length === n;
    },
    ENTITES,
    { timeout: 120_000 },
  );
  // The first frame's callbacks run before its paint, the second's after it.
  await page.evaluate(() => new Promise((fait) => requestAnimationFrame(() => requestAnimationFrame(fait))));
}

const rang = (valeurs, p) =>
  [...valeurs].sort((x, y) => x - y)[Math.min(valeurs.length - 1, Math.floor(valeurs.length * p))];
const ms = (v) => `${v.toFixed(1)} ms`;

const texte = packSousLaLimite();
// Chosen from a file on disk, as the picker gives it, rather than sent through the driver.
const dossier = mkdtempSync(join(tmpdir(), 'quorel-bench-carte-'));
const fichier = join(dossier, 'fond-detaille.geojson');
writeFileSync(fichier, texte);
const site = await serveDist();
const navigateur = await site.browser();
try {
  const page = await (await navigateur.newContext({ viewport: { width: 1440, height: 900 } })).newPage();
  await page.goto(site.url);
  await page
    .getByRole('navigation', { name: 'Modules TIVORO' })
    .getByRole('button', { name: /^\S+ Carte SIG / })
    .click();
  const carte = page.getByRole('img', { name: 'Carte géographique hors ligne avec parcelles' });
  await carte.waitFor();

  await page.evaluate(CHRONOMETRER_IMPORT);
  await page.getByLabel('Ajouter un pack GeoJSON local').setInputFiles(fichier);
  const import_ = await page.evaluate(() => window.__import);

  await carte.scrollIntoViewIfNeeded();
  const boite = await carte.boundingBox();
  const [cx, cy] = [boite.x + boite.width / 2, boite.y + boite.height / 2];

  await auRepos(page);
  await page.evaluate(OBSERVER_IMAGES, ['pointermove']);
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  for (let i = 1; i <= DEPLACEMENTS; i += 1) {
    const angle = (i / DEPLACEMENTS) * 4 * Math.PI;
    await page.mouse.move(cx + Math.cos(angle) * 150, cy + Math.sin(angle) * 80);
  }
  await page.mouse.up();
  await page.waitForTimeout(300);
  const glisse = await page.evaluate(() => window.__mesures);

  await page.reload();
  await page
    .getByRole('navigation', { name: 'Modules TIVORO' })
    .getByRole('button', { name: /^\S+ Carte SIG / })
    .click();
  await page
    .getByRole('combobox', { name: 'Choisir un pack cartographique' })
    .selectOption({ label: 'fond-detaille.geojson' });
  await page.locator('.sigStatutPack', { hasText: '30000 objets' }).waitFor({ timeout: 120_000 });
  await carte.scrollIntoViewIfNeeded();
  await auRepos(page);
  // A user looks at the map just drawn before zooming: the browser rasterises it meanwhile.
  await page.waitForTimeout(1000);

  // Each gesture is a few steps 150 ms apart, then a rest until the base map is drawn again.
  const repos = [];
  async function gestes(types, manches, pas) {
    await page.evaluate(OBSERVER_IMAGES, types);
    for (let manche = 0; manche < manches; manche += 1) {
      for (let i = 0; i < PAS_PAR_GESTE; i += 1) {
        await pas(manche);
        await page.waitForTimeout(150);
      }
      await page.waitForFunction((n) => window.__repos.length > n, manche, { timeout: 120_000 });
    }
    repos.push(...(await page.evaluate(() => window.__repos)));
    return page.evaluate(() => window.__mesures);
  }
  // Towards the user and back about a point off the centre, so that the pan changes too.
  await page.mouse.move(cx - 120, cy + 60);
  const molette = await gestes(['wheel'], MANCHES_MOLETTE, (manche) =>
    page.mouse.wheel(0, manche % 2 === 0 ? -100 : 100),
  );
  const plus = page.getByRole('button', { name: 'Agrandir la carte' });
  const moins = page.getByRole('button', { name: 'Réduire la carte' });
  const boutons = await gestes(['click'], MANCHES_BOUTONS, (manche) => (manche % 2 === 0 ? plus : moins).click());
  // A click on a locality name or a marker chooses it and frames it: the double click lands on the
  // map itself, at the first point near (cx + 90, cy − 40) with neither under it.
  const doubles = await gestes(['dblclick'], MANCHES_DOUBLE_CLIC, async () => {
    const [x, y] = await page.evaluate(POINT_LIBRE, [cx + 90, cy - 40]);
    await page.mouse.dblclick(x, y);
  });

  const chiffres = (mesures) =>
    `median ${ms(rang(mesures, 0.5))}, 95th percentile ${ms(rang(mesures, 0.95))}, max ${ms(Math.max(...mesures))}`;
  console.log(`front end: ${distFolder()}`);
  console.log(
    `machine load average: ${loadavg()
      .map((v) => v.toFixed(1))
      .join(' ')} on ${cpus().length} cores`,
  );
  console.log(`pack: ${ENTITES} features, ${Buffer.byteLength(texte)} bytes (limit ${OCTETS_MAX})`);
  console.log(`headless Chromium, import to pack status: ${ms(import_)} (target < 2500 ms)`);
  console.log(
    `headless Chromium, drag, pointer move to painted frame: ${chiffres(glisse)} ` +
      `(${glisse.length} moves; target < 50 ms)`,
  );
  const cible = '(targets: median < 50 ms, 95th percentile < 100 ms)';
  console.log(
    `headless Chromium, wheel step to painted frame: ${chiffres(molette)} (${molette.length} steps) ${cible}`,
  );
  console.log(
    `headless Chromium, "+" and "−" to painted frame: ${chiffres(boutons)} (${boutons.length} clicks) ${cible}`,
  );
  console.log(`headless Chromium, double click to painted frame: ${chiffres(doubles)} (${doubles.length}) ${cible}`);
  console.log(
    `headless Chromium, last step of a gesture to the base map drawn again at rest: ` +
      `median ${ms(rang(repos, 0.5))}, max ${ms(Math.max(...repos))} (${repos.length} gestures, ` +
      `${REPOS_MS} ms of them waiting for the rest)`,
  );
} finally {
  await site.close();
  rmSync(dossier, { recursive: true, force: true });
}
