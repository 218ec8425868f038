// The map view's state as one value: what the view frames, its zoom and pan, the parcel and the
// locality chosen, and the search text. Every framing control starts from zoom 1 without pan.
import { VUE_INITIALE, type EtatVue, type FocusContour, type Localite, type ModeVue } from './vue.rules';

export interface EtatCarte {
  vue: EtatVue;
  modeVue: ModeVue;
  focusContour: FocusContour | null;
  pointFocus: { lat: number; lon: number } | null;
  parcelleChoisie: string | null;
  localiteChoisie: Localite | null;
  recherche: string;
}

export const ETAT_CARTE_INITIAL: EtatCarte = {
  vue: VUE_INITIALE,
  modeVue: 'fond',
  focusContour: null,
  pointFocus: null,
  parcelleChoisie: null,
  localiteChoisie: null,
  recherche: '',
};

export type ActionCarte =
  | { type: 'vue'; vue: EtatVue | ((vue: EtatVue) => EtatVue) }
  | { type: 'reinitialiser' }
  | { type: 'cadrer'; mode: ModeVue }
  | { type: 'centrerContour'; focus: FocusContour }
  | { type: 'oublierContour' }
  | { type: 'choisirParcelle'; id: string }
  | { type: 'oublierParcelle' }
  | { type: 'choisirLocalite'; localite: Localite }
  | { type: 'retourVueGenerale' }
  | { type: 'rechercher'; texte: string };

/** A new framing: no contour or locality framed unless given, the given mode, zoom and pan afresh. */
const cadrage = (etat: EtatCarte, modeVue: ModeVue, cadre: Partial<EtatCarte> = {}): EtatCarte => ({
  ...etat,
  focusContour: null,
  pointFocus: null,
  ...cadre,
  modeVue,
  vue: VUE_INITIALE,
});

export function reduireCarte(etat: EtatCarte, action: ActionCarte): EtatCarte {
  switch (action.type) {
    case 'vue':
      return { ...etat, vue: typeof action.vue === 'function' ? action.vue(etat.vue) : action.vue };
    case 'reinitialiser':
      return { ...etat, vue: VUE_INITIALE };
    case 'cadrer':
      return cadrage(etat, action.mode);
    case 'centrerContour':
      return cadrage(etat, 'parcelles', { focusContour: action.focus });
    case 'oublierContour':
      return { ...etat, focusContour: null };
    case 'choisirParcelle':
      return cadrage(etat, 'parcelles', { parcelleChoisie: action.id });
    case 'oublierParcelle':
      return { ...etat, parcelleChoisie: null, vue: VUE_INITIALE };
    case 'choisirLocalite': {
      const { localite } = action;
      return cadrage(etat, 'fond', {
        localiteChoisie: localite,
        pointFocus: { lat: localite.lat, lon: localite.lon },
        recherche: localite.name,
      });
    }
    case 'retourVueGenerale':
      return cadrage(etat, 'fond', { localiteChoisie: null });
    case 'rechercher':
      return { ...etat, recherche: action.texte };
  }
}
