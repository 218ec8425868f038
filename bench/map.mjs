// Map benchmark: a generated base-map pack of 30,000 features close to 12 MB is imported into the
// offline map, in headless Chromium against the built front end; then the map is dragged and
// zoomed over it. Prints the time from choosing the file to the pack status, the time from a
// pointer move to the next painted frame that shows it (median and 95th percentile), and the same
// for wheel zoom steps.
//
//   node bench/map.mjs   ($QUOREL_DIST, else dist/)
//
// Prints figures only; it passes or fails nothing.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { dist, lancerChromium, servir } from './chromium.mjs';

const ENTITES = 30_000;
const OCTETS_MAX = 12 * 1024 * 1024;
const DEPLACEMENTS = 150;
const CRANS = 20;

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

// In the page: the time from one input event to the painted frame after the DOM change it causes.
function OBSERVER_IMAGES(type) {
  const svg = document.querySelector('svg.sigCarte');
  const mesures = [];
  let enAttente = [];
  new MutationObserver(() => {
    if (enAttente.length === 0) return;
    const lot = enAttente;
    enAttente = [];
    requestAnimationFrame(() => {
      // A task queued from the frame's callbacks runs once that frame has been painted.
      const canal = new MessageChannel();
      canal.port1.onmessage = () => {
        const fin = performance.now();
        for (const debut of lot) mesures.push(fin - debut);
      };
      canal.port2.postMessage(0);
    });
  }).observe(svg, { attributes: true, childList: true, subtree: true });
  window.addEventListener(type, (e) => enAttente.push(e.timeStamp), true);
  window.__mesures = mesures;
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

const rang = (valeurs, p) =>
  [...valeurs].sort((x, y) => x - y)[Math.min(valeurs.length - 1, Math.floor(valeurs.length * p))];
const ms = (v) => `${v.toFixed(1)} ms`;

const texte = packSousLaLimite();
// Chosen from a file on disk, as the picker gives it, rather than sent through the driver.
const dossier = mkdtempSync(join(tmpdir(), 'quorel-bench-carte-'));
const fichier = join(dossier, 'fond-detaille.geojson');
writeFileSync(fichier, texte);
const site = await servir();
const navigateur = await lancerChromium();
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

  await page.evaluate(OBSERVER_IMAGES, 'pointermove');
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
  await page.evaluate(OBSERVER_IMAGES, 'wheel');
  await page.mouse.move(cx, cy);
  for (let i = 0; i < CRANS; i += 1) {
    await page.mouse.wheel(0, i % 2 === 0 ? -100 : 100);
    await page.waitForTimeout(150);
  }
  const molette = await page.evaluate(() => window.__mesures);

  console.log(`front end: ${dist}`);
  console.log(
    `machine load average: ${loadavg()
      .map((v) => v.toFixed(1))
      .join(' ')} on ${cpus().length} cores`,
  );
  console.log(`pack: ${ENTITES} features, ${Buffer.byteLength(texte)} bytes (limit ${OCTETS_MAX})`);
  console.log(`headless Chromium, import to pack status: ${ms(import_)} (target < 5000 ms)`);
  console.log(
    `headless Chromium, drag, pointer move to painted frame: median ${ms(rang(glisse, 0.5))}, ` +
      `95th percentile ${ms(rang(glisse, 0.95))}, max ${ms(Math.max(...glisse))} ` +
      `(${glisse.length} moves; targets < 50 ms and < 100 ms)`,
  );
  console.log(
    `headless Chromium, wheel zoom step to painted frame: median ${ms(rang(molette, 0.5))}, ` +
      `max ${ms(Math.max(...molette))} (${molette.length} steps)`,
  );
} finally {
  await navigateur.close();
  await site.fermer();
  rmSync(dossier, { recursive: true, force: true });
}
