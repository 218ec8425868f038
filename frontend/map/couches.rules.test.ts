import { describe, expect, it } from 'vitest';
import {
  centreEtiquette,
  cheminSvg,
  etiquettesAdmin,
  niveauPack,
  nomsAdmin,
  nomsLocalites,
  placeMarqueur,
  type EtiquetteAdmin,
  type InterrupteursNoms,
} from './couches.rules';
import { projeter, type Cadre, type Localite } from './vue.rules';

// One degree is one view unit across and down, centred on (450, 215).
const CADRE: Cadre = { centerLat: 0, centerLon: 0, rangeLat: 165, rangeLon: 360 };
const projection = (position: [number, number]) => projeter(CADRE, position);
/** A locality placed at (x, y) in view units. */
const localite = (id: number, x: number, y: number, name = 'Koira'): Localite => ({
  id,
  name,
  lon: x - 450,
  lat: 215 - y,
  kind: 'village',
});
const etiquette = (x: number, y: number, level: 1 | 2, name = 'Zone'): EtiquetteAdmin => ({
  name,
  lon: x - 450,
  lat: 215 - y,
  level,
});
const TOUS: InterrupteursNoms = {
  afficherNomsRegions: true,
  afficherDepartements: true,
  afficherNomsDepartements: true,
};
const noms = (liste: Localite[]) => nomsLocalites(liste, CADRE, projection).map((n) => n.localite.id);

describe('administrative levels from file names', () => {
  it.each([
    ['geoBoundaries-NER-ADM2.geojson', 2],
    ['ner_adm2_departements.json', 2],
    ['NER ADM2', 2],
    ['NER_ADM1-regions.geojson', 1],
    ['ADM1.geojson', 1],
    ['niger-8-regions.json', 1],
    ['niger 8 REGIONS', 1],
    ['NERADM2.geojson', 0],
    ['NER-ADM23.geojson', 0],
    ['routes.geojson', 0],
  ])('%s is of level %i', (nom, niveau) => {
    expect(niveauPack(nom)).toBe(niveau);
  });
});

describe('administrative labels', () => {
  const polygone = (
    properties: unknown,
    coordinates: unknown = [
      [
        [0, 0],
        [4, 0],
        [4, 2],
        [0, 0],
      ],
    ],
  ) => ({
    geometry: { type: 'Polygon', coordinates },
    properties,
  });

  it.each([
    { nom: 'name', proprietes: { name: 'Dosso', shapeName: 'x' }, attendu: 'Dosso' },
    { nom: 'shapeName when name is absent', proprietes: { shapeName: 'Zinder' }, attendu: 'Zinder' },
    { nom: 'shapeName when name is null', proprietes: { name: null, shapeName: 'Zinder' }, attendu: 'Zinder' },
    { nom: 'untrimmed', proprietes: { name: ' Tahoua ' }, attendu: ' Tahoua ' },
    { nom: 'no label for a numeric name', proprietes: { name: 12, shapeName: 'Zinder' }, attendu: null },
    { nom: 'no label for a blank name', proprietes: { name: '  ' }, attendu: null },
  ])('$nom', ({ proprietes, attendu }) => {
    expect(centreEtiquette(polygone(proprietes), 1)?.name ?? null).toBe(attendu);
  });

  it('stands at the centre of the box of every finite pair, at any depth', () => {
    const multi = {
      geometry: { type: 'MultiPolygon', coordinates: [[[[0, 0], [2, 0], 'x', [2, 6]]], [[[[10, -2]]]]] },
      properties: { name: 'M' },
    };
    expect(centreEtiquette(multi, 2)).toEqual({ name: 'M', lon: 5, lat: 2, level: 2 });
    expect(centreEtiquette(polygone({ name: 'Vide' }, [[['a', 'b']]]), 1)).toBeNull();
  });

  it('come from the polygons of packs of level 1 or 2, in pack order', () => {
    const pack = (level: 0 | 1 | 2, name: string) => ({
      id: name,
      name,
      level,
      features: [
        polygone({ name }),
        { geometry: { type: 'Point', coordinates: [1, 1] }, properties: { name: 'point' } },
      ],
    });
    expect(etiquettesAdmin([pack(0, 'routes'), pack(2, 'dep'), pack(1, 'reg')]).map((e) => [e.name, e.level])).toEqual([
      ['dep', 2],
      ['reg', 1],
    ]);
  });
});

describe('path data', () => {
  it('writes a closed ring as M, L and Z with projected points', () => {
    const c: Cadre = { centerLat: 0, centerLon: 0, rangeLat: 1, rangeLon: 1 };
    const anneau = [
      [-1, 1],
      [1, 1],
      [1, -1],
    ];
    expect(cheminSvg({ type: 'Polygon', coordinates: [anneau] }, (p) => projeter(c, p))).toEqual([
      'M90,50 L810,50 L810,380 Z',
    ]);
  });

  it.each([
    {
      nom: 'a line is open',
      geometrie: {
        type: 'LineString',
        coordinates: [
          [0, 0],
          [1, 1],
        ],
      },
      attendu: ['M450,215 L451,214'],
    },
    {
      nom: 'members that are not positions are skipped',
      geometrie: {
        type: 'MultiLineString',
        coordinates: [
          [[0, 0], 'x', [1]],
          5,
          [
            [2, 2],
            [3, 3],
          ],
        ],
      },
      attendu: ['M450,215', '', 'M452,213 L453,212'],
    },
    {
      nom: 'a coordinate too large to place is skipped',
      geometrie: {
        type: 'LineString',
        coordinates: [
          [0, 0],
          [Infinity, 1],
          [1, 1],
        ],
      },
      attendu: ['M450,215 L451,214'],
    },
    {
      nom: 'a MultiPolygon skips members that are not arrays',
      geometrie: {
        type: 'MultiPolygon',
        coordinates: [
          [
            [
              [0, 0],
              [1, 0],
              [0, 0],
            ],
          ],
          null,
        ],
      },
      attendu: ['M450,215 L451,215 L450,215 Z'],
    },
    { nom: 'a collection draws nothing', geometrie: { type: 'GeometryCollection', geometries: [] }, attendu: [] },
  ])('$nom', ({ geometrie, attendu }) => {
    expect(cheminSvg(geometrie, projection)).toEqual(attendu);
  });
});

describe('locality names', () => {
  it('drops a later name 30 across and 10 down, whatever its length', () => {
    expect(noms([localite(0, 400, 200), localite(1, 430, 210, 'Ko')])).toEqual([0]);
  });

  // The box is 5 units per character: 60 units away, a name of 12 characters (box 60) is kept,
  // and it takes 13 to drop it.
  it.each([
    { nom: 'Tchirozérin', gardes: [0, 1] },
    { nom: 'Tchirozérine', gardes: [0, 1] },
    { nom: 'Tchirozérines', gardes: [0] },
  ])('at 60 across, "$nom" gives $gardes', ({ nom, gardes }) => {
    expect(noms([localite(0, 400, 200), localite(1, 460, 200, nom)])).toEqual(gardes);
  });

  it('compares with earlier names that were themselves dropped', () => {
    expect(noms([localite(0, 300, 200), localite(1, 340, 200), localite(2, 380, 200)])).toEqual([0]);
  });

  it('keeps names beyond 1.12 half-ranges out, and draws at most 90', () => {
    const loin = { ...localite(0, 0, 0), lon: 360 * 1.13 };
    const grille = Array.from({ length: 120 }, (_, i) =>
      localite(i + 1, 60 + (i % 12) * 60, 40 + Math.floor(i / 12) * 30),
    );
    const gardes = noms([loin, ...grille]);
    expect(gardes).toHaveLength(90);
    expect(gardes[0]).toBe(1);
    expect(gardes[89]).toBe(90);
  });
});

describe('administrative names', () => {
  const ids = (liste: EtiquetteAdmin[], zoom = 1, interrupteurs = TOUS) =>
    nomsAdmin(liste, CADRE, zoom, interrupteurs, projection).map((n) => liste.indexOf(n.etiquette));

  it('draws a department name 80 across and drops a region name there', () => {
    expect(ids([etiquette(300, 200, 1), etiquette(380, 200, 2)], 3)).toEqual([0, 1]);
    expect(ids([etiquette(300, 200, 2), etiquette(380, 200, 1)], 3)).toEqual([0]);
  });

  it('shows department names from zoom 3, not at 2.9, with both department switches on', () => {
    const liste = [etiquette(450, 215, 2)];
    expect(ids(liste, 2.9)).toEqual([]);
    expect(ids(liste, 3)).toEqual([0]);
    expect(ids(liste, 3, { ...TOUS, afficherNomsDepartements: false })).toEqual([]);
    expect(ids(liste, 3, { ...TOUS, afficherDepartements: false })).toEqual([]);
    expect(ids([etiquette(450, 215, 1)], 1, { ...TOUS, afficherNomsRegions: false })).toEqual([]);
  });

  it('keeps names strictly inside one half-range, and draws at most 85', () => {
    expect(ids([{ ...etiquette(0, 0, 1), lon: 360, lat: 0 }])).toEqual([]);
    const grille = Array.from({ length: 100 }, (_, i) => etiquette(100 + (i % 8) * 95, 60 + Math.floor(i / 8) * 20, 1));
    expect(ids(grille)).toHaveLength(85);
  });
});

describe('parcel markers', () => {
  it.each([
    { place: [450, 215], attendu: { x: 450, y: 215 } },
    { place: [5000, 100], attendu: { x: 876, y: 100 } },
    { place: [-10, 900], attendu: { x: 24, y: 406 } },
    { place: [300, -50], attendu: { x: 300, y: 24 } },
  ])('a marker projected at $place is drawn at ($attendu.x, $attendu.y)', ({ place, attendu }) => {
    expect(placeMarqueur(place as [number, number])).toEqual(attendu);
  });
});
