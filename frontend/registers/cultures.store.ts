// The crops register in local storage, its carry-over from the older key, and the reads of the
// parcels and harvests that the crops screen checks its links against.
import { CLES } from '../data/registres';
import { lireParcelles, lireRecoltesPourLiens } from '../data/lecteurs';
import { ecrireRegistre, lireRegistre, lireTexte } from '../data/storage';
import type { Result } from '../data/resultat';
import type { CultureEnregistree, Parcelle } from '../data/types';
import {
  codesParPosition,
  completerCodes,
  cultureReportee,
  identiteCompletee,
  normaliserCulture,
} from './cultures.rules';
import { noterPlace, versStockage, type HorsRegistre } from '../data/vue';

export interface ChargementCultures {
  /** The crops as the screen shows them: every stored crop as a full record in field order. */
  cultures: CultureEnregistree[];
  /** What each shown crop was when read: the screen writes back the stored record, not its copy. */
  originaux: ReadonlyMap<CultureEnregistree, unknown>;
  /** Stored elements that hold no crop, kept in their places. */
  horsRegistre: HorsRegistre[];
  /** The current entry holds records this screen cannot read: it must not be written over. */
  protege: boolean;
  /** A failure to tell the user at once, if any. */
  message: string;
}

export const REGISTRE_CULTURES_ILLISIBLE =
  'Registre des cultures illisible : enregistrement refusé pour protéger les données stockées. Réparez-le ou restaurez une sauvegarde.';

interface Contexte {
  maintenant: string;
  annee: string;
  nouvelId: () => string;
}

function lire(
  liste: readonly unknown[],
  { maintenant, annee, nouvelId }: Contexte,
  protege: boolean,
  numeroter: (cultures: readonly CultureEnregistree[]) => CultureEnregistree[] = completerCodes,
): ChargementCultures {
  const lues: { culture: CultureEnregistree; stocke: unknown; rang: number }[] = [];
  const horsRegistre: HorsRegistre[] = [];
  liste.forEach((element, rang) => {
    const culture = normaliserCulture(element, maintenant, annee, nouvelId);
    if (culture) lues.push({ culture, stocke: element, rang });
    else horsRegistre.push({ rang, element });
  });
  const cultures = numeroter(lues.map(({ culture }) => culture));
  cultures.forEach((culture, i) => noterPlace(culture, lues[i].rang));
  const originaux = new Map(cultures.map((culture, i) => [culture, lues[i].stocke]));
  return { cultures, originaux, horsRegistre, protege, message: protege ? REGISTRE_CULTURES_ILLISIBLE : '' };
}

const VIDE: ChargementCultures = { cultures: [], originaux: new Map(), horsRegistre: [], protege: false, message: '' };

/**
 * Loads the register for the screen. A current register is never written until the user changes
 * something. While the current key is absent, the crops of the older key are carried over once:
 * written to the current key, so that every other reader of the crops sees them with the ids and
 * codes shown here; the older key itself is left as it is. Once the current key exists (even as
 * an empty list after the last deletion), deleted crops never come back from the older one.
 */
export function migrerCultures(contexte: Contexte): ChargementCultures {
  const texte = lireTexte(CLES.cultures);
  if (texte === null || texte === '') return reporterAncienne(contexte);
  return lireCourante(contexte);
}

function reporterAncienne(contexte: Contexte): ChargementCultures {
  const ancienne = lire(lireRegistre<unknown>(CLES.culturesAncien).liste, contexte, false, codesParPosition);
  if (ancienne.cultures.length === 0) return VIDE;
  // Elements that hold no crop stay behind in the older key.
  const ecrit = ecrireRegistre(
    CLES.cultures,
    ancienne.cultures.map((culture) => cultureReportee(ancienne.originaux.get(culture), culture)),
  );
  // Not carried over: shown as read, and tried again at the next opening.
  if (!ecrit.ok) return { ...ancienne, message: ecrit.error };
  return lireCourante(contexte);
}

function lireCourante(contexte: Contexte): ChargementCultures {
  const courant = lireRegistre<unknown>(CLES.cultures);
  if (courant.illisible) return { ...VIDE, protege: true, message: REGISTRE_CULTURES_ILLISIBLE };
  const charge = lire(courant.liste, contexte, false);
  // Elements stored, none of them a crop: a register of another shape, not an empty one.
  return courant.liste.length > 0 && charge.cultures.length === 0
    ? { ...charge, protege: true, message: REGISTRE_CULTURES_ILLISIBLE }
    : charge;
}

/** The parcels a crop can be sown on. */
export const lireParcellesCultures = (): Parcelle[] => lireParcelles().parcelles;

/** Harvests that point to the crop, read now; null when the harvest register cannot be read. */
export function compterRecoltesCulture(id: string): number | null {
  const recoltes = lireRecoltesPourLiens();
  return recoltes.ok ? recoltes.value.filter((r) => r.cultureId === id).length : null;
}

/**
 * Stores the list shown: a crop the user did not change is written as it was read, given only
 * the id and code it lacked; elements that hold no crop go back in their places.
 */
export function enregistrerCultures(
  cultures: readonly CultureEnregistree[],
  charge: Pick<ChargementCultures, 'originaux' | 'horsRegistre'>,
): Result<void> {
  const liste = versStockage(cultures, charge.horsRegistre).map((element) => {
    const stocke = charge.originaux.get(element as CultureEnregistree);
    return stocke === undefined ? element : identiteCompletee(stocke, element as CultureEnregistree);
  });
  return ecrireRegistre(CLES.cultures, liste);
}
