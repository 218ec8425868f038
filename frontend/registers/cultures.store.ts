// The crops register in local storage, its carry-over from the older key, and the reads of the
// parcels and harvests that the crops screen checks its links against.
import { CLES } from '../data/registres';
import { lireParcelles, lireRecoltesPourLiens } from '../data/lecteurs';
import { ecrireRegistre, lireRegistre, lireTexte, type Result } from '../data/storage';
import type { CultureEnregistree, Parcelle } from '../data/types';
import { completerCodes, normaliserCulture } from './cultures.rules';

export interface ChargementCultures {
  cultures: CultureEnregistree[];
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

function normaliser(liste: readonly unknown[], { maintenant, annee, nouvelId }: Contexte): CultureEnregistree[] {
  const cultures: CultureEnregistree[] = [];
  for (const element of liste) {
    const culture = normaliserCulture(element, maintenant, annee, nouvelId);
    if (culture) cultures.push(culture);
  }
  return completerCodes(cultures);
}

function adopter(cultures: CultureEnregistree[]): ChargementCultures {
  // The records read stay on screen even when the normalised copy cannot be stored.
  const ecrit = ecrireRegistre(CLES.cultures, cultures);
  return { cultures, protege: false, message: ecrit.ok ? '' : ecrit.error };
}

/**
 * Loads the register in normalised form. The older key is read only while the current one is
 * absent: once the current key exists (even as an empty list after the last deletion), deleted
 * crops never come back from it.
 */
export function migrerCultures(contexte: Contexte): ChargementCultures {
  const texte = lireTexte(CLES.cultures);
  if (texte === null || texte === '') {
    const ancien = lireRegistre<unknown>(CLES.culturesAncien);
    const cultures = normaliser(ancien.liste, contexte);
    return cultures.length > 0 ? adopter(cultures) : { cultures: [], protege: false, message: '' };
  }
  const courant = lireRegistre<unknown>(CLES.cultures);
  if (courant.illisible) return { cultures: [], protege: true, message: REGISTRE_CULTURES_ILLISIBLE };
  if (courant.liste.length === 0) return { cultures: [], protege: false, message: '' };
  const cultures = normaliser(courant.liste, contexte);
  if (cultures.length === 0) return { cultures: [], protege: true, message: REGISTRE_CULTURES_ILLISIBLE };
  return adopter(cultures);
}

/** The parcels a crop can be sown on. */
export const lireParcellesCultures = (): Parcelle[] => lireParcelles().parcelles;

/** Harvests that point to the crop, read now; null when the harvest register cannot be read. */
export function compterRecoltesCulture(id: string): number | null {
  const recoltes = lireRecoltesPourLiens();
  return recoltes.ok ? recoltes.value.filter((r) => r.cultureId === id).length : null;
}

export function enregistrerCultures(cultures: readonly CultureEnregistree[]): Result<void> {
  return ecrireRegistre(CLES.cultures, cultures);
}
