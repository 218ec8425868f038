import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';
import { installerStockage } from '../data/storage';
import { EcranCarteSig } from './EcranCarteSig';
import { ecrirePack, listerPacks } from './fonds.store';
import { carre } from './fixtures/formes';

const PARCELLES = 'tivoro-parcelles-v1';
const CONTOURS = 'tivoro-sig-parcel-contours-v1';

const parcelle = (champs: Record<string, unknown>) => ({
  id: 'p1',
  code: 'PAR-0001',
  nom: 'Champ de Moussa',
  superficie: 2.5,
  region: 'Dosso',
  commune: 'Gaya',
  village: '',
  latitude: '',
  longitude: '',
  statut: 'Active',
  observations: '',
  ...champs,
});
const contourGeoJson = (anneau: unknown = carre(0, 0), proprietes: unknown = { parcelCode: 'PAR-0002' }) =>
  JSON.stringify({
    type: 'FeatureCollection',
    features: [{ type: 'Feature', properties: proprietes, geometry: { type: 'Polygon', coordinates: [anneau] } }],
  });
const fichier = (contenu: string, nom = 'contour.geojson') => new File([contenu], nom, { type: 'application/json' });

const village = (nom: string, lon: number) => ({
  type: 'Feature',
  geometry: { type: 'Point', coordinates: [lon, 13.5] },
  properties: { name: nom, place: 'village' },
});
const villages = (...features: unknown[]) =>
  fichier(JSON.stringify({ type: 'FeatureCollection', features }), 'villages.geojson');

let stockage: StockageDeTest;
function ouvrir(entrees: Record<string, unknown> = {}) {
  stockage = installerStockageDeTest(
    Object.fromEntries(Object.entries(entrees).map(([cle, v]) => [cle, typeof v === 'string' ? v : JSON.stringify(v)])),
  );
  return render(<EcranCarteSig />);
}
const carte = () => screen.getByRole('img', { name: 'Carte géographique hors ligne avec parcelles' });
const marqueurs = () => [...carte().querySelectorAll<SVGGElement>('[role="button"]')];
const cercle = (marqueur: Element) => marqueur.querySelector('circle')!;
const importerContour = (contenu: string) =>
  userEvent.upload(screen.getByLabelText('Importer le contour de Gidan Ieda (GeoJSON)'), fichier(contenu));

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
});
afterEach(() => {
  cleanup();
  installerStockage(null);
  vi.restoreAllMocks();
});

describe('parcels on the map', () => {
  it('draws one geolocated parcel at the view centre and counts the others as without GPS', () => {
    ouvrir({
      [PARCELLES]: [
        parcelle({ latitude: ' 13.51 ', longitude: '2.11' }),
        parcelle({ id: 'p2', code: 'PAR-0002', nom: 'Virgule', latitude: '13,5', longitude: '2.1', superficie: 4 }),
        { id: 7, nom: 'pas une parcelle' },
      ],
    });
    const [marqueur] = marqueurs();
    expect(marqueurs()).toHaveLength(1);
    expect(marqueur.getAttribute('aria-label')).toBe('Sélectionner Champ de Moussa');
    expect([cercle(marqueur).getAttribute('cx'), cercle(marqueur).getAttribute('cy')]).toEqual(['450', '215']);
    const tuiles = [...document.querySelectorAll('.compactStats article')].map((t) => t.textContent);
    expect(tuiles).toEqual([
      'Parcelles2dans le registre',
      'Géolocalisées1positions GPS valides',
      'Sans GPS1à compléter dans Parcelles',
      'Superficie géolocalisée2,5 hasuperficie déclarée, non mesurée',
    ]);
    const lignes = within(screen.getByRole('table')).getAllByRole('row').slice(1);
    expect(lignes.map((l) => [...l.querySelectorAll('td')].map((td) => td.textContent))).toEqual([
      ['PAR-0001', 'Champ de Moussa', '2.5 ha', '13.51', '2.11', 'Voir le point'],
      ['PAR-0002', 'Virgule', '4 ha', '—', '—', 'À renseigner dans Parcelles'],
    ]);
    expect(screen.getByText('Vue active : parcelles.')).toBeTruthy();
  });

  it('shows the empty state without any GPS point, and one row for an empty register', () => {
    ouvrir({ [PARCELLES]: 'pas du JSON' });
    expect(within(carte()).getByText('Aucune parcelle géolocalisée')).toBeTruthy();
    expect(within(carte()).getByText('Renseignez latitude et longitude dans le module Parcelles.')).toBeTruthy();
    expect(screen.getByRole('cell', { name: 'Aucune parcelle enregistrée.' }).getAttribute('colspan')).toBe('6');
    expect((screen.getByRole('button', { name: 'Voir les parcelles' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Voir tout le Niger' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it.each(['{Enter}', ' '])('selects a marker with %s and enlarges it, keeping the others', async (touche) => {
    ouvrir({
      [PARCELLES]: [
        parcelle({ latitude: '13.5', longitude: '2.1', village: 'Gidan Ieda', commune: '', region: '' }),
        parcelle({ id: 'p2', code: 'PAR-0002', nom: 'Autre', latitude: '13.6', longitude: '2.2' }),
      ],
    });
    const [premier, second] = marqueurs();
    premier.focus();
    await userEvent.keyboard(touche);
    expect(cercle(premier).getAttribute('r')).toBe('13');
    expect(cercle(premier).getAttribute('fill')).toBe('#d87517');
    expect(cercle(second).getAttribute('r')).toBe('10');
    expect(cercle(second).getAttribute('fill')).toBe('#087b4a');
    const panneau = screen.getByText('PAR-0001 · Champ de Moussa').parentElement!;
    expect(panneau.textContent).toContain('2.5 ha · Active · Gidan Ieda');
    expect(panneau.textContent).toContain('GPS : 13.5, 2.1');
  });

  it('draws a parcel far east of the view on the right edge, on its own latitude', () => {
    ouvrir({
      [PARCELLES]: [
        parcelle({ latitude: '13.5', longitude: '2.1' }),
        parcelle({ id: 'p2', latitude: '13.52', longitude: '2.1' }),
        parcelle({ id: 'p3', latitude: '13.51', longitude: '40' }),
      ],
    });
    // Zoomed in 1.2^8 times, every marker outside the view is drawn on the nearest edge.
    for (let i = 0; i < 8; i += 1) fireEvent.click(screen.getByRole('button', { name: 'Agrandir la carte' }));
    for (const marqueur of marqueurs()) {
      const x = Number(cercle(marqueur).getAttribute('cx'));
      const y = Number(cercle(marqueur).getAttribute('cy'));
      expect(x).toBeGreaterThanOrEqual(24);
      expect(x).toBeLessThanOrEqual(876);
      expect(y).toBeGreaterThanOrEqual(24);
      expect(y).toBeLessThanOrEqual(406);
    }
    const est = marqueurs()[2];
    expect(cercle(est).getAttribute('cx')).toBe('876');
    expect(est.querySelector('text')!.getAttribute('x')).toBe('890');
  });

  it('moves the map for a wheel step before the event returns, ahead of any work queued for the page', () => {
    ouvrir({ [PARCELLES]: [parcelle({ latitude: '13.51', longitude: '2.11' })] });
    vi.spyOn(carte(), 'getBoundingClientRect').mockReturnValue(new DOMRect(0, 0, 900, 430));
    expect(cercle(marqueurs()[0]).getAttribute('cx')).toBe('450');
    // Dispatched as the engine does, outside any test wrapper that would flush React's queued work.
    carte().dispatchEvent(new WheelEvent('wheel', { deltaY: -100, clientX: 100, clientY: 100, cancelable: true }));
    expect(Number(cercle(marqueurs()[0]).getAttribute('cx'))).toBeGreaterThan(450);
  });
});

describe('the contour of PAR-0002', () => {
  it('imports, frames and measures it without touching the parcel register, and removes it after confirmation', async () => {
    const parcelles = JSON.stringify([parcelle({ code: 'PAR-0002', latitude: '0.005', longitude: '0.005' })]);
    ouvrir({ [PARCELLES]: parcelles });
    await importerContour(contourGeoJson(carre(0, 0), { parcelCode: 'PAR-0002' }));

    expect(
      await screen.findByText(
        /^Gidan Ieda · PAR-0002 · superficie calculée du polygone : 123,9203 ha \(indicative\)\./,
      ),
    ).toBeTruthy();
    expect(JSON.parse(stockage.donnees.get(CONTOURS)!)).toEqual([
      { code: 'PAR-0002', name: 'Gidan Ieda', ring: carre(0, 0), source: 'KML Google Earth converti en GeoJSON' },
    ]);
    expect(screen.getByText('Vue active : parcelles.')).toBeTruthy();
    const dessin = within(carte()).getByRole('group', { name: 'Contours GPS des parcelles' });
    expect(dessin.querySelector('polygon')!.getAttribute('points')!.split(' ')).toHaveLength(5);
    expect(within(dessin).getByText('PAR-0002 · contour')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Centrer PAR-0002' })).toBeTruthy();

    const confirmer = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    await userEvent.click(screen.getByRole('button', { name: 'Retirer ce contour' }));
    expect(stockage.donnees.get(CONTOURS)).toContain('PAR-0002');
    await userEvent.click(screen.getByRole('button', { name: 'Retirer ce contour' }));
    expect(confirmer).toHaveBeenCalledWith(
      'Retirer le contour GPS de PAR-0002 ? Le registre Parcelles ne sera pas modifié.',
    );
    expect(stockage.donnees.get(CONTOURS)).toBe('[]');
    expect(screen.queryByRole('button', { name: 'Centrer PAR-0002' })).toBeNull();
    expect(stockage.donnees.get(PARCELLES)).toBe(parcelles);
  });

  it('measures the square at 2.10–2.11° E, 13.50–13.51° N, and hides the layer with its switch', async () => {
    ouvrir();
    await importerContour(contourGeoJson(carre(2.1, 13.5)));
    expect(await screen.findByText(/superficie calculée du polygone : 120,4943 ha/)).toBeTruthy();
    await userEvent.click(screen.getByRole('checkbox', { name: 'Afficher les contours' }));
    expect(within(carte()).queryByRole('group', { name: 'Contours GPS des parcelles' })).toBeNull();
  });

  it.each([
    { nom: 'a file over 100,000 bytes', contenu: ' '.repeat(100_001), erreur: 'Fichier trop volumineux.' },
    {
      nom: 'another parcel',
      contenu: contourGeoJson(carre(0, 0), { parcelCode: 'PAR-0001' }),
      erreur: 'Ce correctif accepte uniquement le contour PAR-0002.',
    },
    { nom: 'an open ring', contenu: contourGeoJson(carre(0, 0).slice(0, 4)), erreur: 'Le polygone doit être fermé.' },
  ])('refuses $nom and leaves the register as stored', async ({ contenu, erreur }) => {
    const stocke = JSON.stringify([{ code: 'PAR-0002', name: 'ancien', ring: carre(1, 1), source: 'x' }]);
    ouvrir({ [CONTOURS]: stocke });
    await importerContour(contenu);
    expect((await screen.findByRole('alert')).textContent).toContain(erreur);
    expect(stockage.donnees.get(CONTOURS)).toBe(stocke);
  });

  it('never writes over an unreadable contour register, and keeps the stored text when a write is refused', async () => {
    ouvrir({ [CONTOURS]: '{"code":"PAR-0002"' });
    await importerContour(contourGeoJson());
    expect((await screen.findByRole('alert')).textContent).toContain(
      'Registre des contours illisible : modification refusée pour protéger les données enregistrées. Réparez-le ou restaurez une sauvegarde.',
    );
    expect(stockage.donnees.get(CONTOURS)).toBe('{"code":"PAR-0002"');
    cleanup();

    ouvrir({ [CONTOURS]: '[]' });
    stockage.refuser.add(CONTOURS);
    await importerContour(contourGeoJson());
    expect((await screen.findByRole('alert')).textContent).toContain(
      "Sauvegarde locale impossible. Vérifiez l'espace disponible.",
    );
    expect(stockage.donnees.get(CONTOURS)).toBe('[]');
    expect(screen.queryByText(/superficie calculée/)).toBeNull();
  });

  it('draws, frames and measures a restored ring from its pairs of numbers only, and keeps every stored element in place', async () => {
    const abime = {
      code: 'PAR-0002',
      name: { texte: 'objet' },
      ring: [[0, 0], null, 'x', [0.01], ...carre(0, 0).slice(1)],
      source: 1,
    };
    const autre = { code: 'PAR-0009', name: 'Autre', ring: [[[1]]] };
    ouvrir({ [CONTOURS]: [abime, 'texte', autre, 42] });

    expect(
      screen.getByText(/^\{"texte":"objet"\} · PAR-0002 · superficie calculée du polygone : 123,9203 ha/),
    ).toBeTruthy();
    expect(screen.getByText(/^Autre · PAR-0009 · superficie calculée du polygone : 0 ha/)).toBeTruthy();
    const dessin = within(carte()).getByRole('group', { name: 'Contours GPS des parcelles' });
    expect(dessin.querySelectorAll('polygon')).toHaveLength(1);
    expect(dessin.querySelector('polygon')!.getAttribute('points')!.split(' ')).toHaveLength(5);
    await userEvent.click(screen.getByRole('button', { name: 'Centrer PAR-0002' }));
    await userEvent.click(screen.getByRole('button', { name: 'Centrer PAR-0009' }));
    expect(screen.getByText('Vue active : parcelles.')).toBeTruthy();

    await importerContour(contourGeoJson(carre(2, 13)));
    await screen.findByText(/^Gidan Ieda · PAR-0002 · superficie/);
    const stockes = JSON.parse(stockage.donnees.get(CONTOURS)!);
    expect(stockes.slice(0, 3)).toEqual(['texte', autre, 42]);
    expect(stockes[3]).toMatchObject({ code: 'PAR-0002', ring: carre(2, 13) });
  });
});

describe('the pack row', () => {
  const point = (lon: number, lat: number) => ({
    type: 'Feature',
    geometry: { type: 'Point', coordinates: [lon, lat] },
  });
  const selecteur = () => screen.getByRole('combobox', { name: 'Choisir un pack cartographique' });

  it('offers an empty first choice while no listed pack is active, so a single pack can be shown and removed', async () => {
    await ecrirePack('pack:a0000001:x', { name: 'villages.geojson', features: [point(2, 13), point(3, 14)] });
    ouvrir();
    await waitFor(() => expect(selecteur()).toBeTruthy());
    const choix = within(selecteur()).getAllByRole('option');
    expect(choix.map((o) => [o.textContent, (o as HTMLOptionElement).value])).toEqual([
      ['', ''],
      ['villages.geojson', 'pack:a0000001:x'],
    ]);
    expect((selecteur() as HTMLSelectElement).value).toBe('');
    expect(screen.getByText('Aucun fond cartographique installé')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Retirer ce pack' })).toBeNull();

    await userEvent.selectOptions(selecteur(), 'pack:a0000001:x');
    expect(await screen.findByText('2 objets cartographiques chargés · villages.geojson')).toBeTruthy();
    expect(within(selecteur()).getAllByRole('option')).toHaveLength(1);
    expect(screen.getByText('Vue active : fond du Niger.')).toBeTruthy();

    const confirmer = vi.spyOn(window, 'confirm').mockReturnValue(true);
    await userEvent.click(screen.getByRole('button', { name: 'Retirer ce pack' }));
    expect(confirmer).toHaveBeenCalledWith(
      'Retirer uniquement ce pack cartographique ? Les parcelles et leurs contours ne seront pas supprimés.',
    );
    expect(await screen.findByText('Aucun fond cartographique installé')).toBeTruthy();
    expect(screen.queryByRole('combobox')).toBeNull();
    expect(await listerPacks()).toEqual([]);
  });

  it('names the historical pack as protected and never offers its removal', async () => {
    await ecrirePack('principal', { name: 'Fond Zinder', features: [point(9, 13.8)] });
    ouvrir();
    expect(await screen.findByRole('option', { name: 'Fond Zinder (historique protégé)' })).toBeTruthy();
    expect((selecteur() as HTMLSelectElement).value).toBe('principal');
    expect(screen.getByText('1 objets cartographiques chargés · Fond Zinder')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Retirer ce pack' })).toBeNull();
  });

  it('imports a pack, empties the chooser, lists localities and finds them', async () => {
    ouvrir();
    const choix = screen.getByLabelText('Ajouter un pack GeoJSON local') as HTMLInputElement;
    await userEvent.upload(choix, villages(village('Gidan Ieda', 2), village('Kollo', 2.3)));
    expect(await screen.findByText('2 objets cartographiques chargés · villages.geojson')).toBeTruthy();
    expect(choix.value).toBe('');
    expect(screen.getByText('2 localités nommées dans le fond importé')).toBeTruthy();
    expect(within(carte()).getByRole('group', { name: 'Noms des localités' }).textContent).toContain('Gidan IedaKollo');

    await userEvent.type(screen.getByRole('searchbox', { name: 'Rechercher un village ou une localité' }), 'gidan');
    await userEvent.click(screen.getByRole('button', { name: 'Gidan Ieda · village' }));
    expect(screen.getByText('Localité : Gidan Ieda')).toBeTruthy();
    expect(screen.getByText('GPS : 13.500000, 2.000000')).toBeTruthy();
    expect(screen.getByText('Vue active : parcelles.')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Retour à la vue générale' }));
    expect(screen.getByText('Vue active : fond du Niger.')).toBeTruthy();

    await userEvent.clear(screen.getByRole('searchbox'));
    await userEvent.type(screen.getByRole('searchbox'), 'zinder');
    expect(screen.getByText('Aucune localité correspondante dans le fond importé.')).toBeTruthy();
  });

  it('moves the locality names with a zoom, then places them again once the view rests', async () => {
    ouvrir();
    await userEvent.upload(
      screen.getByLabelText('Ajouter un pack GeoJSON local'),
      villages(village('Gidan Ieda', 2), village('Kollo', 2.3)),
    );
    await screen.findByText('2 objets cartographiques chargés · villages.geojson');
    const noms = () => within(carte()).getByRole('group', { name: 'Noms des localités' }).firstElementChild!;
    const places = () =>
      [...noms().querySelectorAll('circle')].map((c) => [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))]);
    const avant = places();
    expect(noms().getAttribute('transform')).toBeNull();
    expect(noms().getAttribute('text-rendering')).toBeNull();

    // "+" zooms 1.2 times about the view's centre (450, 215): the names drawn are scaled with the map.
    fireEvent.click(screen.getByRole('button', { name: 'Agrandir la carte' }));
    expect(places()).toEqual(avant);
    const matrice = noms()
      .getAttribute('transform')!
      .match(/^matrix\((.*)\)$/)![1]
      .split(' ')
      .map(Number);
    [1.2, 0, 0, 1.2, 450 - 1.2 * 450, 215 - 1.2 * 215].forEach((attendu, i) =>
      expect(matrice[i]).toBeCloseTo(attendu, 9),
    );
    // Scaled as shapes while they move, drawn at their size again at rest.
    expect(noms().getAttribute('text-rendering')).toBe('geometricPrecision');

    await waitFor(() => expect(noms().getAttribute('transform')).toBeNull());
    expect(noms().getAttribute('text-rendering')).toBeNull();
    for (const [i, [x, y]] of places().entries()) {
      expect(x).toBeCloseTo(450 + 1.2 * (avant[i][0] - 450), 9);
      expect(y).toBeCloseTo(215 + 1.2 * (avant[i][1] - 215), 9);
    }
  });
});
