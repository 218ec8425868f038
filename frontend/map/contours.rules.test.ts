import { describe, expect, it } from 'vitest';
import {
  avecContour,
  formatSuperficieHa,
  lireContourParcelle,
  pairesAnneau,
  sansContour,
  superficiePolygoneHa,
} from './contours.rules';
import { carre } from './fixtures/formes';

function document({
  anneau = carre(0, 0) as unknown,
  proprietes = { parcelCode: 'PAR-0002' } as unknown,
  geometrie = undefined as unknown,
} = {}) {
  return {
    type: 'FeatureCollection',
    features: [
      {
        type: 'Feature',
        properties: proprietes,
        geometry: geometrie ?? { type: 'Polygon', coordinates: [anneau] },
      },
    ],
  };
}

describe('area of a ring', () => {
  it.each([
    { nom: 'the 0.01° square at (0, 0)', anneau: carre(0, 0), attendu: '123,9203' },
    { nom: 'the square at 2.10–2.11° E, 13.50–13.51° N', anneau: carre(2.1, 13.5), attendu: '120,4943' },
  ])('$nom gives $attendu ha', ({ anneau, attendu }) => {
    expect(formatSuperficieHa(superficiePolygoneHa(anneau as [number, number][]))).toBe(attendu);
  });
});

describe('reading an imported contour', () => {
  const neuf = carre(0, 0);
  neuf[4] = [0.000000001, 0];

  it.each([
    { nom: 'not an object', valeur: 42, erreur: 'GeoJSON invalide.' },
    { nom: 'a single Feature', valeur: document().features[0], erreur: 'Un seul polygone GeoJSON est attendu.' },
    {
      nom: 'two features',
      valeur: { type: 'FeatureCollection', features: [document().features[0], document().features[0]] },
      erreur: 'Un seul polygone GeoJSON est attendu.',
    },
    {
      nom: 'a MultiPolygon',
      valeur: document({ geometrie: { type: 'MultiPolygon', coordinates: [[carre(0, 0)]] } }),
      erreur: 'Le fichier doit contenir un polygone.',
    },
    {
      nom: 'a feature without geometry',
      valeur: { type: 'FeatureCollection', features: [{ type: 'Feature' }] },
      erreur: 'Le fichier doit contenir un polygone.',
    },
    {
      nom: 'a polygon with a hole',
      valeur: document({ geometrie: { type: 'Polygon', coordinates: [carre(0, 0), carre(0.002, 0.002, 0.001)] } }),
      erreur: 'Polygone simple requis.',
    },
    {
      nom: 'a ring of 3 positions',
      valeur: document({ anneau: carre(0, 0).slice(0, 3) }),
      erreur: 'Coordonnées invalides.',
    },
    {
      nom: 'a ring of 202 positions',
      valeur: document({ anneau: [...Array.from({ length: 201 }, (_, i) => [i / 1e4, (i % 2) / 1e3]), [0, 0]] }),
      erreur: 'Coordonnées invalides.',
    },
    {
      nom: 'a latitude of 95',
      valeur: document({
        anneau: [
          [0, 0],
          [1, 95],
          [1, 1],
          [0, 0],
        ],
      }),
      erreur: 'Coordonnées invalides.',
    },
    { nom: 'an open ring (ninth decimal)', valeur: document({ anneau: neuf }), erreur: 'Le polygone doit être fermé.' },
    {
      nom: 'four identical positions',
      valeur: document({
        anneau: [
          [1, 1],
          [1, 1],
          [1, 1],
          [1, 1],
        ],
      }),
      erreur: 'Superficie nulle.',
    },
    {
      nom: 'another parcel’s valid polygon',
      valeur: document({ proprietes: { parcelCode: 'PAR-0003' } }),
      erreur: 'Ce correctif accepte uniquement le contour PAR-0002.',
    },
    {
      nom: 'a broken polygon of another parcel (geometry first)',
      valeur: document({ anneau: carre(0, 0).slice(0, 4), proprietes: { parcelCode: 'PAR-0003' } }),
      erreur: 'Le polygone doit être fermé.',
    },
  ])('refuses $nom', ({ valeur, erreur }) => {
    expect(lireContourParcelle(valeur)).toEqual({ ok: false, error: erreur });
  });

  it('accepts rings of 4 and 201 positions and drops altitudes', () => {
    const quatre = [
      [0, 0, 210],
      [0.01, 0],
      [0.01, 0.01],
      [0, 0, 210],
    ];
    const lu = lireContourParcelle(document({ anneau: quatre }));
    expect(lu.ok && lu.value.ring).toEqual([
      [0, 0],
      [0.01, 0],
      [0.01, 0.01],
      [0, 0],
    ]);
    const long = [...Array.from({ length: 200 }, (_, i) => [Math.cos(i / 32), Math.sin(i / 32)]), [1, 0]];
    expect(lireContourParcelle(document({ anneau: long })).ok).toBe(true);
  });

  it.each([
    { proprietes: { parcelCode: 'PAR-0002' }, nom: 'Gidan Ieda' },
    { proprietes: { parcelCode: 'PAR-0002', name: '' }, nom: 'Gidan Ieda' },
    { proprietes: { parcelCode: 'PAR-0002', name: 0 }, nom: 'Gidan Ieda' },
    { proprietes: { parcelCode: 'PAR-0002', name: false }, nom: 'Gidan Ieda' },
    { proprietes: { parcelCode: 'PAR-0002', name: 17 }, nom: '17' },
    { proprietes: { parcelCode: 'PAR-0002', name: 'Champ de Moussa' }, nom: 'Champ de Moussa' },
  ])('names the contour "$nom"', ({ proprietes, nom }) => {
    expect(lireContourParcelle(document({ proprietes }))).toEqual({
      ok: true,
      value: { code: 'PAR-0002', name: nom, ring: carre(0, 0), source: 'KML Google Earth converti en GeoJSON' },
    });
  });
});

describe('stored rings and lists', () => {
  it('keeps only the members of a ring that are pairs of finite numbers', () => {
    expect(pairesAnneau([[0, 0], null, 'x', [1], ['1', 2], [1, 0, 5], [0, 1], [0, 0]])).toEqual([
      [0, 0],
      [1, 0],
      [0, 1],
      [0, 0],
    ]);
    expect(superficiePolygoneHa(pairesAnneau([null, { x: 1 }]))).toBe(0);
  });

  it('replaces a contour of the same code at the end, and removes it, leaving other elements in place', () => {
    const ancien = { code: 'PAR-0002', name: 'ancien', ring: [], source: '' };
    const autre = { code: 'PAR-0009', name: 'autre', ring: [], source: '' };
    const nouveau = { code: 'PAR-0002', name: 'nouveau', ring: carre(0, 0) as [number, number][], source: '' };
    const stockes = [ancien, 'texte', autre, { code: 'PAR-0002' }];
    expect(avecContour(stockes, nouveau)).toEqual(['texte', autre, { code: 'PAR-0002' }, nouveau]);
    expect(sansContour(stockes, 'PAR-0002')).toEqual(['texte', autre, { code: 'PAR-0002' }]);
  });
});
