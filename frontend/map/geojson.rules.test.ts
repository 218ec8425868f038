import { describe, expect, it } from 'vitest';
import { bornesEntites, collecterPositions, lirePackGeoJson, positionsGeometrie, type Position } from './geojson.rules';

const point = (coordinates: unknown, extra: Record<string, unknown> = {}) => ({
  type: 'Feature',
  geometry: { type: 'Point', coordinates },
  properties: {},
  ...extra,
});
const collection = (features: unknown) => ({ type: 'FeatureCollection', features });

/** A value nested `niveaux` arrays deep around one position. */
function imbrique(niveaux: number): unknown {
  let valeur: unknown = [2, 13];
  for (let i = 0; i < niveaux; i += 1) valeur = [valeur];
  return valeur;
}

describe('usable positions', () => {
  it.each([
    { nom: 'a plain pair', coordonnees: [2.1, 13.5], attendu: [[2.1, 13.5]] },
    { nom: 'an altitude is ignored', coordonnees: [2.1, 13.5, 210], attendu: [[2.1, 13.5]] },
    {
      nom: 'bounds included',
      coordonnees: [
        [-180, -90],
        [180, 90],
      ],
      attendu: [
        [-180, -90],
        [180, 90],
      ],
    },
    {
      nom: 'out of range dropped',
      coordonnees: [
        [200, 13],
        [2, 91],
        [2, 13],
      ],
      attendu: [[2, 13]],
    },
    {
      nom: 'texts are not numbers',
      coordonnees: [
        ['2', '13'],
        [2, 13],
      ],
      attendu: [[2, 13]],
    },
    { nom: 'not an array', coordonnees: 'x', attendu: [] },
  ])('$nom', ({ coordonnees, attendu }) => {
    expect(positionsGeometrie({ type: 'MultiPoint', coordinates: coordonnees })).toEqual(attendu);
  });

  it('reads positions nested 8 levels below the coordinates, not 9', () => {
    const huit: Position[] = [];
    collecterPositions(imbrique(8), huit);
    const neuf: Position[] = [];
    collecterPositions(imbrique(9), neuf);
    expect(huit).toEqual([[2, 13]]);
    expect(neuf).toEqual([]);
  });

  it('collects at most 300,001 positions of one geometry', { timeout: 30_000 }, () => {
    const ligne = Array.from({ length: 300_010 }, (_, i) => [i / 1e5, 13]);
    expect(positionsGeometrie({ type: 'LineString', coordinates: ligne })).toHaveLength(300_001);
  });

  it('gives no position to a geometry collection', () => {
    expect(positionsGeometrie({ type: 'GeometryCollection', coordinates: [2, 13] })).toEqual([]);
  });

  it('builds the bounds from usable positions only, over several lists', () => {
    const entites = [
      point([
        [200, 13],
        [2, 14],
      ]),
      point([3, 12]),
      { geometry: null },
      'x',
    ];
    expect(bornesEntites([entites, [point([1, 15])]])).toEqual([1, 12, 3, 15]);
    expect(bornesEntites([[point([200, 13])]])).toBeNull();
  });
});

describe('reading an imported pack', () => {
  const refusTaille = 'Importer une FeatureCollection GeoJSON de 30 000 objets maximum.';
  const aucun = 'Aucun objet géographique valide dans ce fichier.';

  it.each([
    { nom: 'null', valeur: null, erreur: 'GeoJSON invalide.' },
    { nom: 'a number', valeur: 42, erreur: 'GeoJSON invalide.' },
    { nom: 'a text', valeur: 'FeatureCollection', erreur: 'GeoJSON invalide.' },
    { nom: 'a truth value', valeur: true, erreur: 'GeoJSON invalide.' },
    {
      nom: 'a bare Polygon',
      valeur: {
        type: 'Polygon',
        coordinates: [
          [
            [0, 0],
            [1, 0],
            [1, 1],
            [0, 0],
          ],
        ],
      },
      erreur: refusTaille,
    },
    { nom: 'an array', valeur: [point([2, 13])], erreur: refusTaille },
    { nom: 'features not a list', valeur: collection({}), erreur: refusTaille },
    {
      nom: '30,001 features',
      valeur: collection(Array.from({ length: 30_001 }, () => point([2, 13]))),
      erreur: refusTaille,
    },
    { nom: 'only positions out of range', valeur: collection([point([200, 13]), point([2, -95])]), erreur: aucun },
    {
      nom: 'only geometry collections',
      valeur: collection([{ type: 'Feature', geometry: { type: 'GeometryCollection', geometries: [] } }]),
      erreur: aucun,
    },
  ])('refuses $nom', ({ valeur, erreur }) => {
    expect(lirePackGeoJson(valeur)).toEqual({ ok: false, error: erreur });
  });

  it('keeps the retained features whole, in file order, and skips the others silently', () => {
    const mixte = point(
      [
        [200, 13],
        [2.5, 13.5],
      ],
      { id: 'garde', autre: { x: 1 } },
    );
    const features = [
      point([2, 13]),
      { type: 'Feature', geometry: null },
      { type: 'Feature', geometry: { type: 'Circle', coordinates: [2, 13] } },
      { geometry: { type: 'Point', coordinates: [2, 13] } },
      null,
      mixte,
      point([200, 13]),
    ];
    expect(lirePackGeoJson(collection(features))).toEqual({ ok: true, value: [features[0], mixte] });
  });

  it('takes a single Feature as a pack of one, and 30,000 features as they are', () => {
    const seule = point([2, 13]);
    expect(lirePackGeoJson(seule)).toEqual({ ok: true, value: [seule] });
    const trenteMille = Array.from({ length: 30_000 }, (_, i) => point([i / 1e4, 13]));
    const lu = lirePackGeoJson(collection(trenteMille));
    expect(lu.ok && lu.value.length).toBe(30_000);
  });
});
