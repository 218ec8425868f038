// The offline map as a user works it, in headless Chromium against the built page: base-map packs
// in the browser database, the contour of PAR-0002, and the pointer and the wheel on the map.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NOM_PACK_REGIONS, regionsNiger } from '../../map/fixtures/niger';
import { browserSuite, openModule } from './harness';
import { carre } from '../../map/fixtures/formes';

const suite = browserSuite();
let dossier: string;
beforeAll(() => {
  dossier = mkdtempSync(join(tmpdir(), 'quorel-carte-'));
});
afterAll(() => {
  rmSync(dossier, { recursive: true, force: true });
});

async function avecCarte(stockage: Record<string, unknown>, essai: (page: Page) => Promise<void>) {
  const { page } = await suite.open(stockage, { acceptDialogs: true });
  await openModule(page, 'Carte SIG');
  await page.getByRole('img', { name: 'Carte géographique hors ligne avec parcelles' }).waitFor();
  await essai(page);
}

const point = (coordinates: unknown, name = 'lieu') => ({
  type: 'Feature',
  geometry: { type: 'Point', coordinates },
  properties: { name },
});
const collection = (features: unknown[]) => ({ type: 'FeatureCollection', features });
const polygone = (nom: string, anneau: number[][]) => ({
  type: 'Feature',
  geometry: { type: 'Polygon', coordinates: [anneau] },
  properties: { shapeName: nom },
});

/** Chooses a file of that name in the file control, from disk as the picker gives it. */
function choisirFichier(page: Page, libelle: string, nom: string, contenu: unknown) {
  const chemin = join(mkdtempSync(join(dossier, 'f-')), nom);
  writeFileSync(chemin, typeof contenu === 'string' ? contenu : JSON.stringify(contenu));
  return page.getByLabel(libelle).setInputFiles(chemin);
}
const importerPack = (page: Page, nom: string, contenu: unknown) =>
  choisirFichier(page, 'Ajouter un pack GeoJSON local', nom, contenu);
const statutPack = (page: Page, texte: string) => page.locator('.sigStatutPack', { hasText: texte }).waitFor();
const erreurFonds = (page: Page, texte: string) =>
  page.locator('.sigPanneau > p[role="alert"]', { hasText: texte }).waitFor();

/** Every record of the pack store, by key, read from the page's browser database. */
function packsStockes(page: Page): Promise<Record<string, unknown>> {
  return page.evaluate(
    () =>
      new Promise<Record<string, unknown>>((fini, echec) => {
        const ouverture = indexedDB.open('tivoro-sig-fond-v1', 1);
        ouverture.onerror = () => echec(ouverture.error);
        ouverture.onsuccess = () => {
          const base = ouverture.result;
          const transaction = base.transaction('fonds', 'readonly');
          const magasin = transaction.objectStore('fonds');
          const cles = magasin.getAllKeys();
          const valeurs = magasin.getAll();
          transaction.oncomplete = () => {
            base.close();
            fini(Object.fromEntries(cles.result.map((cle, i) => [String(cle), valeurs.result[i]])));
          };
        };
      }),
  );
}
const clesLocales = (page: Page) => page.evaluate(() => Object.keys(localStorage).sort());

/** The centre of each parcel marker, in screen pixels and in view units. */
function marqueurs(page: Page) {
  return page.evaluate(() => {
    const svg = document.querySelector('svg.sigCarte')!;
    const boite = svg.getBoundingClientRect();
    return [...svg.querySelectorAll('[role="button"] circle')].map((cercle) => {
      const b = cercle.getBoundingClientRect();
      const x = b.left + b.width / 2;
      const y = b.top + b.height / 2;
      return { x, y, vx: ((x - boite.left) / boite.width) * 900, vy: ((y - boite.top) / boite.height) * 430 };
    });
  });
}

const parcelle = (id: string, code: string, latitude: string, longitude: string) => ({
  id,
  code,
  nom: `Champ ${code}`,
  superficie: 1,
  region: 'Niamey',
  commune: '',
  village: '',
  latitude,
  longitude,
  statut: 'Active',
  observations: '',
  exploitationId: '',
  createdAt: '2025-01-01T00:00:00.000Z',
  updatedAt: '2025-01-01T00:00:00.000Z',
});

describe('base-map packs', () => {
  it('imports the usable features into the browser database only, lists the pack after a return, and removes it', async () => {
    await avecCarte({}, async (page) => {
      const avant = await clesLocales(page);
      const hors = point([200, 13], 'hors');
      await importerPack(
        page,
        'trois-points.geojson',
        collection([point([2.1, 13.5], 'a'), hors, point([2.2, 13.6], 'b')]),
      );
      await statutPack(page, '2 objets cartographiques chargés · trois-points.geojson');

      const stockes = await packsStockes(page);
      expect(Object.keys(stockes)).toHaveLength(1);
      expect(Object.keys(stockes)[0]).toMatch(/^pack:[0-9a-z]{8}:[0-9a-z]{0,6}$/);
      expect(Object.values(stockes)[0]).toEqual({
        name: 'trois-points.geojson',
        features: [point([2.1, 13.5], 'a'), point([2.2, 13.6], 'b')],
      });
      expect(await clesLocales(page)).toEqual(avant);

      await openModule(page, 'Tableau de bord');
      await openModule(page, 'Carte SIG');
      const selecteur = page.getByRole('combobox', { name: 'Choisir un pack cartographique' });
      await selecteur.waitFor();
      expect(await selecteur.inputValue()).toBe('');
      await statutPack(page, 'Aucun fond cartographique installé');

      await selecteur.selectOption({ label: 'trois-points.geojson' });
      await statutPack(page, '2 objets cartographiques chargés · trois-points.geojson');
      await page.getByRole('button', { name: 'Retirer ce pack' }).click();
      await statutPack(page, 'Aucun fond cartographique installé');
      await selecteur.waitFor({ state: 'detached' });
      expect(await packsStockes(page)).toEqual({});
    });
  });

  it('refuses oversized, invalid and empty files with their texts, and imports 30,000 features', async () => {
    await avecCarte({}, async (page) => {
      const trop = (n: number) =>
        collection(Array.from({ length: n }, (_, i) => point([(i % 300) / 100, 13 + i / 1e5])));
      const refus: [string, unknown, string][] = [
        [
          'gros.geojson',
          ' '.repeat(12_582_913),
          'Fichier trop volumineux (12 Mo maximum). Utiliser un GeoJSON simplifié.',
        ],
        ['nombre.geojson', '42', 'GeoJSON invalide.'],
        [
          'polygone.geojson',
          { type: 'Polygon', coordinates: [carre(2, 13)] },
          'Importer une FeatureCollection GeoJSON de 30 000 objets maximum.',
        ],
        [
          'hors.geojson',
          collection([point([200, 13]), point([2, 95])]),
          'Aucun objet géographique valide dans ce fichier.',
        ],
        ['trop.geojson', trop(30_001), 'Importer une FeatureCollection GeoJSON de 30 000 objets maximum.'],
      ];
      for (const [nom, contenu, texte] of refus) {
        await importerPack(page, nom, contenu);
        await erreurFonds(page, texte);
      }
      expect(await packsStockes(page)).toEqual({});

      await importerPack(page, 'trente-mille.geojson', trop(30_000));
      await statutPack(page, '30000 objets cartographiques chargés · trente-mille.geojson');
      expect(await page.locator('.sigPanneau > p[role="alert"]').count()).toBe(0);
    });
  });

  it('reads the regions of Niger as level 1 and names them, and shows department names from zoom 3', async () => {
    await avecCarte({}, async (page) => {
      await importerPack(page, NOM_PACK_REGIONS, regionsNiger());
      await statutPack(page, `8 objets cartographiques chargés · ${NOM_PACK_REGIONS}`);
      await page
        .getByText('0 pack(s) superposé(s) · 8 région(s) · 0 département(s) dans les packs visibles.')
        .waitFor();
      const admin = page.getByRole('group', { name: 'Noms administratifs vérifiés par pack' });
      expect(await admin.textContent()).toContain('Agadez');

      // Three departments side by side, near enough to the centre to stay in view at zoom 3.
      const departements = [
        polygone('Kollo', carre(2.27, 13.39, 0.02)),
        polygone('Say', carre(2.3, 13.39, 0.02)),
        polygone('Torodi', carre(2.33, 13.39, 0.02)),
      ];
      await importerPack(page, 'NER-ADM2-departements.geojson', collection(departements));
      await statutPack(page, '3 objets cartographiques chargés · NER-ADM2-departements.geojson');
      const carte = page.getByRole('img', { name: 'Carte géographique hors ligne avec parcelles' });
      await carte.scrollIntoViewIfNeeded();
      const boite = (await carte.boundingBox())!;
      // The zoom, read from the drawn width of the first department against its width at zoom 1, in
      // the box on show: the other one, out of sight, is neither laid out nor moved with the view.
      const largeur = () =>
        page.evaluate(
          () =>
            document
              .querySelector('.sigFond[style*="visibility: visible"] path[fill="#dce9da"]')
              ?.getBoundingClientRect().width ?? null,
        );
      await expect.poll(largeur).not.toBeNull();
      const largeurInitiale = (await largeur())!;
      const atteindre = (zoom: number) =>
        page.waitForFunction(
          ([initiale, attendu]) => {
            const w = document
              .querySelector('.sigFond[style*="visibility: visible"] path[fill="#dce9da"]')
              ?.getBoundingClientRect().width;
            return w !== undefined && Math.abs(w / initiale - attendu) < 0.002;
          },
          [largeurInitiale, zoom],
        );
      await page.mouse.move(boite.x + boite.width / 2, boite.y + boite.height / 2);
      // 887.25 pixels of wheel bring the zoom to e^(0.0012 × 887.25) = 2.9; 28.5 more pass 3.
      for (const delta of [-100, -100, -100, -100, -100, -100, -100, -100, -87.25]) await page.mouse.wheel(0, delta);
      await atteindre(2.9);
      expect(await admin.textContent()).toBe('');
      await page.mouse.wheel(0, -28.5);
      await atteindre(Math.exp(0.0012 * 915.75));
      // The names are placed again once the view rests.
      await expect.poll(() => admin.textContent()).toBe('KolloSayTorodi');

      await page.getByRole('checkbox', { name: 'Départements (ADM2)' }).uncheck();
      await page.waitForFunction(() => document.querySelectorAll('.sigNomsAdmin text').length === 0);
      expect(await page.locator('path[fill="#dce9da"]').count()).toBe(0);
    });
  });
});

describe('the contour of PAR-0002', () => {
  it('measures the imported square, refuses contours in check order and never touches the parcel register', async () => {
    const parcelles = [parcelle('p2', 'PAR-0002', '13.505', '2.105')];
    await avecCarte({ 'tivoro-parcelles-v1': parcelles }, async (page) => {
      const stocke = await page.evaluate(() => localStorage.getItem('tivoro-parcelles-v1'));
      const contour = (anneau: unknown, parcelCode = 'PAR-0002', type = 'Polygon') =>
        collection([{ type: 'Feature', properties: { parcelCode }, geometry: { type, coordinates: [anneau] } }]);
      const importer = (contenu: unknown) =>
        choisirFichier(page, 'Importer le contour de Gidan Ieda (GeoJSON)', 'contour.geojson', contenu);
      const ligne = (texte: string) => page.locator('.sigContours p', { hasText: texte }).first().waitFor();

      await importer(contour(carre(0, 0)));
      await ligne('Gidan Ieda · PAR-0002 · superficie calculée du polygone : 123,9203 ha (indicative).');
      await importer(contour(carre(2.1, 13.5)));
      await ligne('Gidan Ieda · PAR-0002 · superficie calculée du polygone : 120,4943 ha (indicative).');
      await page.getByText('Vue active : parcelles.').waitFor();

      const refus: [unknown, string][] = [
        ['{', 'JSON'],
        [contour(carre(0, 0), 'PAR-0002', 'MultiPolygon'), 'Le fichier doit contenir un polygone.'],
        [contour(carre(0, 0).slice(0, 3), 'PAR-0009'), 'Coordonnées invalides.'],
        [contour(carre(0, 0).slice(0, 4), 'PAR-0009'), 'Le polygone doit être fermé.'],
        [contour(carre(0, 0), 'PAR-0009'), 'Ce correctif accepte uniquement le contour PAR-0002.'],
      ];
      for (const [contenu, texte] of refus) {
        await importer(contenu);
        await page.locator('.sigContours [role="alert"]', { hasText: texte }).waitFor();
      }
      expect(JSON.parse((await page.evaluate(() => localStorage.getItem('tivoro-sig-parcel-contours-v1')))!)).toEqual([
        {
          code: 'PAR-0002',
          name: 'Gidan Ieda',
          ring: carre(2.1, 13.5),
          source: 'KML Google Earth converti en GeoJSON',
        },
      ]);

      await page.getByRole('button', { name: 'Retirer ce contour' }).click();
      await page.getByRole('button', { name: 'Centrer PAR-0002' }).waitFor({ state: 'detached' });
      expect(await page.evaluate(() => localStorage.getItem('tivoro-sig-parcel-contours-v1'))).toBe('[]');
      expect(await page.evaluate(() => localStorage.getItem('tivoro-parcelles-v1'))).toBe(stocke);
    });
  });
});

describe('pointer and wheel on the map', () => {
  it('draws one geolocated parcel at the centre of the view', async () => {
    await avecCarte({ 'tivoro-parcelles-v1': [parcelle('p1', 'PAR-0001', '13.51', '2.11')] }, async (page) => {
      const [seul] = await marqueurs(page);
      expect(seul.vx).toBeCloseTo(450, 1);
      expect(seul.vy).toBeCloseTo(215, 1);
    });
  });

  it('keeps the base map under the markers as the map zooms and pans, far from its reference centre', async () => {
    // Two parcels and a pack of three points: one at each parcel and one north of the view's
    // centre. The view's centre (2.583° E) lies 3.84 half-ranges east of the base map's reference
    // centre (1.745° E), so what shows is drawn more than one view width east of that centre.
    const lieux: [string, string][] = [
      ['13.145', '2.573'],
      ['13.155', '2.593'],
    ];
    const parcelles = lieux.map(([lat, lon], i) => parcelle(`p${i + 1}`, `PAR-000${i + 1}`, lat, lon));
    const points = [...lieux.map(([lat, lon]) => point([+lon, +lat])), point([2.583, 13.2])];
    await avecCarte({ 'tivoro-parcelles-v1': parcelles }, async (page) => {
      await importerPack(page, 'points.geojson', collection(points));
      await statutPack(page, '3 objets cartographiques chargés · points.geojson');
      const carte = page.getByRole('img', { name: 'Carte géographique hors ligne avec parcelles' });
      await carte.scrollIntoViewIfNeeded();
      // The box of the base map on show (the other one, out of sight, is where the next drawing is made).
      const fond = () =>
        page.evaluate(() =>
          [...document.querySelectorAll('.sigFond[style*="visibility: visible"] circle')].map((cercle) => {
            const b = cercle.getBoundingClientRect();
            return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
          }),
        );
      // The points lie under the markers, and the third one is painted: the few pixels around it
      // differ once the base map is hidden.
      const verifier = async () => {
        // A drawing just made is shown once its image is painted.
        await expect.poll(async () => (await fond()).length).toBe(3);
        const [places, marques] = [await fond(), await marqueurs(page)];
        for (const [i, { x, y }] of marques.entries()) {
          expect(places[i].x).toBeCloseTo(x, 0);
          expect(places[i].y).toBeCloseTo(y, 0);
        }
        const clip = { x: places[2].x - 4, y: places[2].y - 4, width: 8, height: 8 };
        const avec = await page.screenshot({ clip });
        const opacite = (valeur: string) =>
          page.evaluate((v) => {
            document.querySelector<HTMLElement>('.sigFond[style*="visibility: visible"]')!.style.opacity = v;
          }, valeur);
        await opacite('0');
        const sans = await page.screenshot({ clip });
        await opacite('');
        expect(avec.equals(sans)).toBe(false);
      };
      await verifier();

      const [premier] = await marqueurs(page);
      await page.mouse.move(premier.x, premier.y + 60);
      await page.mouse.down();
      await page.mouse.move(premier.x - 37, premier.y + 81, { steps: 5 });
      await page.mouse.up();
      await expect.poll(async () => (await marqueurs(page))[0].x - premier.x).toBeCloseTo(-37, 0);
      await verifier();

      const avantMolette = await marqueurs(page);
      await page.mouse.move(avantMolette[1].x, avantMolette[1].y);
      for (const delta of [-100, -100, -100]) await page.mouse.wheel(0, delta);
      await expect.poll(async () => Math.abs((await marqueurs(page))[0].x - avantMolette[0].x)).toBeGreaterThan(1);
      await verifier();
      // At rest the points are drawn again at the view's scale: radius 2.4 view units, whatever the zoom.
      const rayon = () =>
        page.evaluate(() => {
          const fond = document.querySelector('.sigFond[style*="visibility: visible"]')!;
          const svg = document.querySelector('svg.sigCarte')!;
          const diametre = fond.querySelector('circle')!.getBoundingClientRect().width;
          return (diametre / 2 / svg.getBoundingClientRect().width) * 900;
        });
      await expect.poll(rayon).toBeCloseTo(2.4, 1);
      await verifier();
      const [, sous] = await marqueurs(page);
      expect(sous.x).toBeCloseTo(avantMolette[1].x, 0);
      expect(sous.y).toBeCloseTo(avantMolette[1].y, 0);
    });
  });

  it('draws the recentre sign on a system whose fonts lack it', async () => {
    await avecCarte({}, async (page) => {
      const bouton = page.getByRole('button', { name: 'Recentrer la carte' });
      await bouton.scrollIntoViewIfNeeded();
      const dessine = await bouton.screenshot();
      // The same button with a character no font has, which the page draws as an empty box.
      await bouton.evaluate((b) => (b.textContent = '\uE000'));
      expect(dessine.equals(await bouton.screenshot())).toBe(false);
    });
  });

  it('zooms about the pointer without scrolling the page, pans by the dragged pixels, and selects on a click', async () => {
    const parcelles = [parcelle('p1', 'PAR-0001', '13.51', '2.11'), parcelle('p2', 'PAR-0002', '13.52', '2.13')];
    await avecCarte({ 'tivoro-parcelles-v1': parcelles }, async (page) => {
      const carte = page.getByRole('img', { name: 'Carte géographique hors ligne avec parcelles' });
      await carte.scrollIntoViewIfNeeded();
      const defilement = () =>
        page.evaluate(() => [window.scrollY, document.querySelector('.mainArea')?.scrollTop ?? 0]);
      const defileAvant = await defilement();

      const [premier, second] = await marqueurs(page);
      await page.mouse.move(second.x, second.y);
      await page.mouse.wheel(0, -100);
      await expect.poll(async () => Math.abs((await marqueurs(page))[0].x - premier.x)).toBeGreaterThan(1);
      const apresMolette = await marqueurs(page);
      expect(apresMolette[1].x).toBeCloseTo(second.x, 0);
      expect(apresMolette[1].y).toBeCloseTo(second.y, 0);
      expect(await defilement()).toEqual(defileAvant);

      const boite = (await carte.boundingBox())!;
      const depart = { x: boite.x + 120, y: boite.y + 300 };
      await page.mouse.move(depart.x, depart.y);
      await page.mouse.down();
      await page.mouse.move(depart.x + 37, depart.y - 21, { steps: 5 });
      await page.mouse.up();
      await expect.poll(async () => (await marqueurs(page))[0].x - apresMolette[0].x).toBeCloseTo(37, 0);
      const apresGlisse = await marqueurs(page);
      for (const [i, marqueur] of apresGlisse.entries()) {
        expect(marqueur.x - apresMolette[i].x).toBeCloseTo(37, 0);
        expect(marqueur.y - apresMolette[i].y).toBeCloseTo(-21, 0);
      }

      await page.mouse.click(apresGlisse[0].x, apresGlisse[0].y);
      await page.locator('svg.sigCarte [role="button"] circle[r="13"]').waitFor();
      await page.getByText('PAR-0001 · Champ PAR-0001').waitFor();

      // A long drag: every marker stays on the map's edge.
      await page.mouse.move(depart.x, depart.y);
      await page.mouse.down();
      await page.mouse.move(depart.x + 2000, depart.y + 900, { steps: 4 });
      await page.mouse.up();
      await expect.poll(async () => (await marqueurs(page))[0].vx).toBeGreaterThan(870);
      for (const { vx, vy } of await marqueurs(page)) {
        expect(vx).toBeGreaterThanOrEqual(23.9);
        expect(vx).toBeLessThanOrEqual(876.1);
        expect(vy).toBeGreaterThanOrEqual(23.9);
        expect(vy).toBeLessThanOrEqual(406.1);
      }
    });
  });
});
