import { describe, expect, it } from 'vitest';
import type { Parcelle } from '../data/types';
import {
  cadrage,
  cadre,
  cadreDeReference,
  compteursCarte,
  decalageGlisse,
  focusDuContour,
  localitesDesPacks,
  pointGpsParcelle,
  placementDessin,
  pointsDesParcelles,
  projeter,
  rechercherLocalites,
  VUE_INITIALE,
  zoomerDe,
  zoomMolette,
  type EtatCadrage,
  type EtatVue,
  type Placement,
} from './vue.rules';

const parcelle = (champs: Partial<Record<keyof Parcelle, unknown>>): Parcelle =>
  ({ id: 'p', code: 'PAR-0001', nom: 'Champ', superficie: 1, latitude: '', longitude: '', ...champs }) as Parcelle;
const etat = (champs: Partial<EtatCadrage>): EtatCadrage => ({
  points: [],
  bornes: null,
  modeVue: 'fond',
  pointFocus: null,
  focusContour: null,
  ...champs,
});
const points = (...coordonnees: [number, number][]) =>
  pointsDesParcelles(
    coordonnees.map(([lat, lon], i) => parcelle({ id: `p${i}`, latitude: String(lat), longitude: String(lon) })),
  );

describe('GPS point of a parcel', () => {
  it.each([
    { latitude: '13.5', longitude: '2.1', point: { lat: 13.5, lon: 2.1 } },
    { latitude: ' 13.5 ', longitude: '2.1', point: { lat: 13.5, lon: 2.1 } },
    { latitude: '-90', longitude: '180', point: { lat: -90, lon: 180 } },
    { latitude: '13.5', longitude: '', point: null },
    { latitude: '95', longitude: '2', point: null },
    { latitude: '13', longitude: '-180.5', point: null },
    { latitude: '13,5', longitude: '2', point: null },
    { latitude: 'Infinity', longitude: '2', point: null },
    { latitude: 13.5, longitude: 2, point: null },
  ])('latitude $latitude, longitude $longitude', ({ latitude, longitude, point }) => {
    const p = parcelle({ latitude, longitude });
    expect(pointGpsParcelle(p)).toEqual(point && { parcelle: p, ...point });
  });

  it('counts parcels with and without GPS and the declared area of the geolocated ones', () => {
    const liste = [
      parcelle({ id: 'a', latitude: '13', longitude: '2', superficie: 1.25 }),
      parcelle({ id: 'b', latitude: '13', longitude: '2', superficie: 'x' }),
      parcelle({ id: 'c', latitude: '13', longitude: '2', superficie: '1000.5' }),
      parcelle({ id: 'd', superficie: 7 }),
    ];
    expect(compteursCarte(liste, pointsDesParcelles(liste))).toEqual({
      parcelles: 4,
      geolocalisees: 3,
      sansGps: 1,
      superficie: '1\u202f001,75 ha',
    });
  });
});

describe('framing', () => {
  it('puts a single parcel at the centre of the view with half-ranges of 0.1°', () => {
    const base = cadrage(etat({ points: points([13.5, 2.1]) }));
    expect(base).toMatchObject({ cLat: 13.5, cLon: 2.1, rangeLat: 0.1, rangeLon: 0.1, fond: false });
    expect(projeter(cadre(base, VUE_INITIALE), [2.1, 13.5])).toEqual([450, 215]);
  });

  it('gives two close parcels the minimum half-ranges of 0.02°', () => {
    const base = cadrage(etat({ points: points([13.5, 2.1], [13.504, 2.101]) }));
    expect([base.rangeLat, base.rangeLon]).toEqual([0.02, 0.02]);
  });

  it('widens the parcel half-ranges to 2.5 times the largest distance from the mean', () => {
    const base = cadrage(etat({ points: points([13, 2], [14, 4]) }));
    expect(base).toMatchObject({ cLat: 13.5, cLon: 3, rangeLat: 1.25, rangeLon: 2.5 });
  });

  it('frames the packs on one scale for both axes, at least 0.1 / 165 degrees per unit', () => {
    expect(cadrage(etat({ bornes: [2, 13, 2, 13] }))).toMatchObject({
      cLat: 13,
      cLon: 2,
      rangeLat: (0.1 / 165) * 165,
      rangeLon: (0.1 / 165) * 360,
      fond: true,
    });
    const large = cadrage(etat({ bornes: [0, 11, 16, 16] }));
    expect(large.rangeLon).toBeCloseTo(8 * 1.12, 12);
    expect(large.rangeLat).toBeCloseTo(((8 * 1.12) / 360) * 165, 12);
    const haut = cadrage(etat({ bornes: [0, 11, 4, 23.5] }));
    expect(haut.rangeLat).toBeCloseTo(6.25 * 1.12, 12);
  });

  it.each([
    {
      nom: 'a contour first',
      champs: { focusContour: { lat: 1, lon: 2, radius: 0.5 }, pointFocus: { lat: 5, lon: 5 } },
      attendu: [1, 2, 0.5, 0.5],
    },
    { nom: 'then a locality', champs: { pointFocus: { lat: 5, lon: 6 } }, attendu: [5, 6, 0.075, 0.075] },
    {
      nom: 'then the parcels in mode "parcelles"',
      champs: { modeVue: 'parcelles' as const },
      attendu: [13.5, 2.1, 0.1, 0.1],
    },
    {
      nom: 'then the origin without parcels',
      champs: { modeVue: 'parcelles' as const, points: [] },
      attendu: [0, 0, 0.1, 0.1],
    },
  ])('takes $nom over the packs', ({ champs, attendu }) => {
    const base = cadrage(etat({ points: points([13.5, 2.1]), bornes: [0, 11, 16, 23.5], ...champs }));
    expect([base.cLat, base.cLon, base.rangeLat, base.rangeLon]).toEqual(attendu);
    expect(base.fond).toBe(false);
  });

  it('frames a contour on the centre of its box with 1.8 times its larger side', () => {
    const focus = focusDuContour([
      [2.1, 13.5],
      [2.11, 13.5],
      [2.11, 13.52],
      [2.1, 13.5],
    ]);
    expect(focus?.lat).toBeCloseTo(13.51);
    expect(focus?.lon).toBeCloseTo(2.105);
    expect(focus?.radius).toBeCloseTo(0.036);
    expect(focusDuContour([[2, 13]])?.radius).toBeCloseTo(0.0018);
    expect(focusDuContour([])).toBeNull();
  });
});

describe('zoom and pan', () => {
  const base = cadrage(etat({ points: points([13.5, 2.1]) }));
  const vue = (zoom: number, lat = 0, lon = 0): EtatVue => ({ zoom, decalage: { lat, lon } });

  it('keeps the zoom within 0.75 and 64', () => {
    expect(zoomerDe(vue(0.8), 1 / 1.2).zoom).toBe(0.75);
    let v = VUE_INITIALE;
    for (let i = 0; i < 23; i += 1) v = zoomerDe(v, 1.2);
    expect(v.zoom).toBe(64);
  });

  it.each([
    { nom: '3 lines', deltaY: 3, deltaMode: 1, facteur: Math.exp(-0.0012 * 48) },
    { nom: 'one page, clamped to 100', deltaY: 1, deltaMode: 2, facteur: Math.exp(-0.12) },
    { nom: '-250 pixels, clamped to -100', deltaY: -250, deltaMode: 0, facteur: Math.exp(0.12) },
  ])('zooms by the wheel: $nom', ({ deltaY, deltaMode, facteur }) => {
    expect(zoomMolette(vue(2), base, { deltaY, deltaMode }, 450, 215).zoom).toBeCloseTo(2 * facteur, 12);
  });

  it('keeps the geographic point under the pointer where it was', () => {
    const avant = vue(1.5, 0.01, -0.02);
    const apres = zoomMolette(avant, base, { deltaY: -100, deltaMode: 0 }, 700, 90);
    const sous = (v: EtatVue) => {
      const c = cadre(base, v);
      return [c.centerLon + ((700 - 450) / 360) * c.rangeLon, c.centerLat - ((90 - 215) / 165) * c.rangeLat];
    };
    expect(sous(apres)[0]).toBeCloseTo(sous(avant)[0], 12);
    expect(sous(apres)[1]).toBeCloseTo(sous(avant)[1], 12);
    expect(apres.zoom).toBeGreaterThan(1.5);
  });

  it('changes nothing at zoom 64, and nothing of the pan about the view centre', () => {
    const auMax = vue(64, 0.3, 0.4);
    expect(zoomMolette(auMax, base, { deltaY: -50, deltaMode: 0 }, 100, 100)).toBe(auMax);
    const { decalage } = zoomMolette(vue(1, 0.3, 0.4), base, { deltaY: -50, deltaMode: 0 }, 450, 215);
    expect(decalage.lat).toBeCloseTo(0.3, 12);
    expect(decalage.lon).toBeCloseTo(0.4, 12);
  });

  it('moves every point by the dragged distance, and ignores a box of zero size', () => {
    const v = vue(2);
    const c = cadre(base, v);
    const glissement = { x: 100, y: 100, lat: 0, lon: 0, pointerId: 1 };
    // A box of 1800 by 860 pixels: one pixel is half a view unit.
    const decalage = decalageGlisse(glissement, c, 160, 80, 1800, 860);
    const [x0, y0] = projeter(c, [2.1, 13.5]);
    const [x1, y1] = projeter(cadre(base, { ...v, decalage: decalage! }), [2.1, 13.5]);
    expect(x1 - x0).toBeCloseTo(30, 9);
    expect(y1 - y0).toBeCloseTo(-10, 9);
    expect(decalageGlisse(glissement, c, 160, 80, 0, 860)).toBeNull();
  });
});

describe('a base-map drawing moved and scaled to the view', () => {
  const base = cadrage(etat({ bornes: [0.2, 11.7, 15.9, 23.5] }));
  const depart: EtatVue = { zoom: 1.3, decalage: { lat: 0.4, lon: -0.7 } };
  const dessin = cadreDeReference(cadre(base, depart), 8);
  const molette = (v: EtatVue, px: number, py: number) => zoomMolette(v, base, { deltaY: -100, deltaMode: 0 }, px, py);
  const lieux: [number, number][] = [
    [2.1, 13.5],
    [12.6, 20.1],
    [-3, 30],
  ];

  it.each([
    { nom: 'four wheel steps about the pointer', vue: [0, 1, 2, 3].reduce((v) => molette(v, 700, 90), depart) },
    {
      nom: 'the wheel out, then a drag',
      vue: { ...zoomMolette(depart, base, { deltaY: 100, deltaMode: 0 }, 120, 400), decalage: { lat: 2, lon: 3 } },
    },
    { nom: '"+" three times', vue: zoomerDe(zoomerDe(zoomerDe(depart, 1.2), 1.2), 1.2) },
    { nom: 'a pan of many view widths', vue: { ...depart, decalage: { lat: -9, lon: 40 } } },
  ])('puts every drawn point where the view projects it: $nom', ({ vue }) => {
    const c = cadre(base, vue);
    const placement = placementDessin(dessin, c)!;
    for (const lieu of lieux) {
      const [x, y] = projeter(dessin, lieu);
      const [vx, vy] = projeter(c, lieu);
      expect(450 + placement.dx + placement.echelle * (x - 450)).toBeCloseTo(vx, 9);
      expect(215 + placement.dy + placement.echelle * (y - 215)).toBeCloseTo(vy, 9);
    }
  });

  it("keeps the drawn point under the wheel's pointer, and is unscaled within the box's margin once drawn again", () => {
    const place = (p: Placement, [x, y]: [number, number]) => [
      450 + p.dx + p.echelle * (x - 450),
      215 + p.dy + p.echelle * (y - 215),
    ];
    const avant = placementDessin(dessin, cadre(base, depart))!;
    // The drawn point shown under the pointer at (700, 90) before the steps.
    const sous: [number, number] = [
      450 + (700 - 450 - avant.dx) / avant.echelle,
      215 + (90 - 215 - avant.dy) / avant.echelle,
    ];
    const c = cadre(base, molette(molette(depart, 700, 90), 700, 90));
    const [x, y] = place(placementDessin(dessin, c)!, sous);
    expect(x).toBeCloseTo(700, 9);
    expect(y).toBeCloseTo(90, 9);

    const refait = placementDessin(cadreDeReference(c, 8), c)!;
    expect(refait.echelle).toBe(1);
    expect(Math.abs(refait.dx)).toBeLessThanOrEqual(4 * 360);
    expect(Math.abs(refait.dy)).toBeLessThanOrEqual(4 * 165);
  });

  it('refuses a framing whose axes scale apart', () => {
    const parcelles = cadre(
      cadrage(etat({ points: points([13.5, 2.1], [13.9, 2.2]), modeVue: 'parcelles' })),
      VUE_INITIALE,
    );
    expect(placementDessin(dessin, parcelles)).toBeNull();
  });
});

describe('localities', () => {
  const lieu = (coordinates: unknown, properties: unknown, type = 'Point') => ({
    geometry: { type, coordinates },
    properties,
  });

  it('numbers every feature of the visible packs and keeps named points with a place', () => {
    const actif = [
      lieu([2, 13], { name: ' Gidan Ieda ', place: 'village' }),
      lieu([2, 13], { name: '  ', place: 'village' }),
      lieu([[2, 13]], { name: 'Multi', place: 'village' }, 'MultiPoint'),
    ];
    const superpose = [lieu(['3', '14'], { name: 'Dosso', place: 'town' }), lieu([3, 14], { name: 'Sans type' }), null];
    expect(localitesDesPacks([actif, superpose])).toEqual([
      { id: 0, name: 'Gidan Ieda', lat: 13, lon: 2, kind: 'village' },
      { id: 3, name: 'Dosso', lat: 14, lon: 3, kind: 'town' },
    ]);
  });

  it('finds up to 30 localities whose name holds the trimmed search, case aside', () => {
    const localites = Array.from({ length: 40 }, (_, i) => ({
      id: i,
      name: `Gidan ${i}`,
      lat: 0,
      lon: 0,
      kind: 'village',
    }));
    expect(rechercherLocalites(localites, '  GIDAN ')).toHaveLength(30);
    expect(rechercherLocalites(localites, 'dan 3').map((l) => l.id)).toEqual([
      3, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
    ]);
    expect(rechercherLocalites(localites, '   ')).toEqual([]);
  });
});
