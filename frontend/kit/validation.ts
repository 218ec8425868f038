// What a refused form field says, in French. The web view's own texts are the engine's language,
// and the desktop engine shows none of them at all: every form of the kit says these instead.
import { formatNombre, nombreSouple } from '../data/nombres';
import { failure, success, type Result } from '../data/resultat';

export const REFUS_CHAMP = {
  vide: 'Renseignez ce champ.',
  liste: 'Sélectionnez un élément dans la liste.',
  nombre: 'Saisissez un nombre, par exemple 2,5.',
  entier: 'Saisissez un nombre entier.',
  date: 'Saisissez une date complète.',
  valeur: 'Saisissez une valeur valide.',
} as const;

// Bounds are shown with every decimal they have: 0.0001 must not read as "0".
const borne = (valeur: number) => formatNombre(valeur, { decimales: 20 });

export interface ContraintesNombre {
  min?: number;
  max?: number;
  /** The allowed step from `min` (from 0 without one); "any" or none allows every value. */
  step?: number | 'any';
}

/** How many decimals a step of 10^-n allows, or null for a step of another shape. */
function decimalesDuPas(step: number): number | null {
  for (let n = 1; n <= 10; n += 1) {
    if (Math.abs(step * 10 ** n - 1) < 1e-9) return n;
  }
  return null;
}

const ACCEPTE: Result<void> = success(undefined);

function verifierPas(valeur: number, step: number, base: number): Result<void> {
  const rang = (valeur - base) / step;
  // A step of 0.01 gives 0.3 / 0.01 = 29.999999999999996: what floating point loses is not a refusal.
  if (Math.abs(rang - Math.round(rang)) <= 1e-7) return ACCEPTE;
  if (step === 1 && Number.isInteger(base)) return failure(REFUS_CHAMP.entier);
  const decimales = base === 0 ? decimalesDuPas(step) : null;
  if (decimales !== null) {
    return failure(decimales === 1 ? 'Saisissez au plus 1 décimale.' : `Saisissez au plus ${decimales} décimales.`);
  }
  return failure(`Saisissez un multiple de ${borne(step)}.`);
}

/**
 * Whether a typed number keeps its field's constraints, refused with why it breaks them: as the web view
 * judges a number field, an empty text breaks none (a required field is refused for being empty).
 * The text is read like every quantity a user types (`nombreSouple`): blanks dropped, a comma
 * for the decimal point.
 */
export function verifierNombre(texte: string, { min, max, step }: ContraintesNombre = {}): Result<void> {
  if (texte.trim() === '') return ACCEPTE;
  const valeur = nombreSouple(texte);
  if (valeur === null) return failure(REFUS_CHAMP.nombre);
  if (min !== undefined && valeur < min) return failure(`La valeur doit être supérieure ou égale à ${borne(min)}.`);
  if (max !== undefined && valeur > max) return failure(`La valeur doit être inférieure ou égale à ${borne(max)}.`);
  if (step !== undefined && step !== 'any' && step > 0) return verifierPas(valeur, step, min ?? 0);
  return ACCEPTE;
}

type Champ = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

/** The French message of a field that fails its constraints. */
export function messageDeRefus(champ: Champ): string {
  const { validity } = champ;
  // A field's own message (a number field's) is already French.
  if (validity.customError) return champ.validationMessage;
  if (validity.valueMissing) return champ instanceof HTMLSelectElement ? REFUS_CHAMP.liste : REFUS_CHAMP.vide;
  if (validity.badInput) return champ.type === 'date' ? REFUS_CHAMP.date : REFUS_CHAMP.valeur;
  return REFUS_CHAMP.valeur;
}
