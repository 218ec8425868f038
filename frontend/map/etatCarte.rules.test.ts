import { describe, expect, it } from 'vitest';
import { ETAT_CARTE_INITIAL, reduireCarte, type ActionCarte, type EtatCarte } from './etatCarte.rules';
import type { Bornes } from './geojson.rules';
import { cadrage, zoomerDe, type Localite, type PointParcelle } from './vue.rules';

const kollo: Localite = { id: 3, name: 'Kollo', lat: 13.3, lon: 2.34, kind: 'town' };
const contour = { lat: 13.5, lon: 2.1, radius: 0.02 };

// Everything set at once: zoomed, panned, a contour and a locality framed, a parcel chosen.
const occupe: EtatCarte = {
  vue: { zoom: 4, decalage: { lat: 0.2, lon: -0.1 } },
  modeVue: 'parcelles',
  focusContour: contour,
  pointFocus: { lat: 14, lon: 3 },
  parcelleChoisie: 'p1',
  localiteChoisie: kollo,
  recherche: 'kol',
};
const vueInitiale = { zoom: 1, decalage: { lat: 0, lon: 0 } };

describe('reduireCarte', () => {
  it.each<{ cas: string; action: ActionCarte; attendu: Partial<EtatCarte> }>([
    {
      cas: 'the whole country',
      action: { type: 'cadrer', mode: 'fond' },
      attendu: { modeVue: 'fond', focusContour: null, pointFocus: null, vue: vueInitiale },
    },
    {
      cas: 'the parcels',
      action: { type: 'cadrer', mode: 'parcelles' },
      attendu: { modeVue: 'parcelles', focusContour: null, pointFocus: null, vue: vueInitiale },
    },
    {
      cas: 'a contour',
      action: { type: 'centrerContour', focus: { lat: 12, lon: 1, radius: 0.5 } },
      attendu: {
        modeVue: 'parcelles',
        focusContour: { lat: 12, lon: 1, radius: 0.5 },
        pointFocus: null,
        vue: vueInitiale,
      },
    },
    {
      cas: 'a parcel (all parcels framed, the chosen one marked)',
      action: { type: 'choisirParcelle', id: 'p2' },
      attendu: { modeVue: 'parcelles', parcelleChoisie: 'p2', focusContour: null, pointFocus: null, vue: vueInitiale },
    },
    {
      cas: 'a locality, its name put into the search',
      action: { type: 'choisirLocalite', localite: { ...kollo, name: 'Tillabéri', lat: 14.2, lon: 1.45 } },
      attendu: {
        modeVue: 'fond',
        focusContour: null,
        pointFocus: { lat: 14.2, lon: 1.45 },
        localiteChoisie: { ...kollo, name: 'Tillabéri', lat: 14.2, lon: 1.45 },
        recherche: 'Tillabéri',
        vue: vueInitiale,
      },
    },
    {
      cas: 'back to the general view',
      action: { type: 'retourVueGenerale' },
      attendu: { modeVue: 'fond', localiteChoisie: null, focusContour: null, pointFocus: null, vue: vueInitiale },
    },
    { cas: 'recentring', action: { type: 'reinitialiser' }, attendu: { vue: vueInitiale } },
    // A refreshed parcel list forgets the choice and starts the zoom afresh, in the same framing.
    {
      cas: 'refreshing the parcels',
      action: { type: 'oublierParcelle' },
      attendu: { parcelleChoisie: null, vue: vueInitiale },
    },
    // A removed contour is no longer framed; nothing else moves.
    { cas: 'removing the framed contour', action: { type: 'oublierContour' }, attendu: { focusContour: null } },
    { cas: 'typing a search', action: { type: 'rechercher', texte: 'Say' }, attendu: { recherche: 'Say' } },
  ])('$cas changes only what it must', ({ action, attendu }) => {
    expect(reduireCarte(occupe, action)).toEqual({ ...occupe, ...attendu });
    expect(occupe.vue.zoom).toBe(4);
  });

  it('applies a zoom step to the view as it stands and keeps the framing', () => {
    let etat = reduireCarte(ETAT_CARTE_INITIAL, { type: 'choisirParcelle', id: 'p1' });
    etat = reduireCarte(etat, { type: 'vue', vue: (vue) => zoomerDe(vue, 1.2) });
    etat = reduireCarte(etat, { type: 'vue', vue: (vue) => zoomerDe(vue, 1.2) });
    expect(etat.vue.zoom).toBeCloseTo(1.44, 12);
    etat = reduireCarte(etat, { type: 'vue', vue: { zoom: 2, decalage: { lat: 1, lon: 1 } } });
    expect(etat).toEqual({
      ...ETAT_CARTE_INITIAL,
      modeVue: 'parcelles',
      parcelleChoisie: 'p1',
      vue: { zoom: 2, decalage: { lat: 1, lon: 1 } },
    });
  });

  it('moves from one framing rule to the next as the user frames', () => {
    const bornes: Bornes = [0, 11, 16, 24];
    const points = [{ parcelle: { id: 'p1' }, lat: 13.5, lon: 2.1 }] as PointParcelle[];
    const regle = (etat: EtatCarte) => {
      const { cLat, cLon, rangeLat, fond } = cadrage({ ...etat, points, bornes });
      return { cLat, cLon, rangeLat: Number(rangeLat.toFixed(4)), fond };
    };
    let etat = ETAT_CARTE_INITIAL;
    expect(regle(etat)).toEqual({ cLat: 17.5, cLon: 8, rangeLat: 7.28, fond: true });
    etat = reduireCarte(etat, { type: 'centrerContour', focus: contour });
    expect(regle(etat)).toEqual({ cLat: 13.5, cLon: 2.1, rangeLat: 0.02, fond: false });
    // A locality frames its own point even though a contour was framed before.
    etat = reduireCarte(etat, { type: 'choisirLocalite', localite: kollo });
    expect(regle(etat)).toEqual({ cLat: 13.3, cLon: 2.34, rangeLat: 0.075, fond: false });
    etat = reduireCarte(etat, { type: 'cadrer', mode: 'parcelles' });
    expect(regle(etat)).toEqual({ cLat: 13.5, cLon: 2.1, rangeLat: 0.1, fond: false });
    etat = reduireCarte(etat, { type: 'cadrer', mode: 'fond' });
    expect(regle(etat)).toEqual({ cLat: 17.5, cLon: 8, rangeLat: 7.28, fond: true });
  });
});
