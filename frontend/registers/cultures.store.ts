// The crops register as the screen holds it (its carry-over from the older key), and the reads of
// the parcels and harvests that the crops screen checks its links against.
import { lireParcelles, lireRecoltesPourLiens } from '../data/lecteurs';
import { CLES } from '../data/registres';
import { failure, success, type Result } from '../data/resultat';
import type { Parcelle } from '../data/types';
import type { OptionsRegistre } from '../kit/useRegistre';
import { reporterCultures, sansCulture, type ContexteCultures } from './cultures.rules';

export const REGISTRE_CULTURES_ILLISIBLE =
  'Registre des cultures illisible : enregistrement refusé pour protéger les données stockées. Réparez-le ou restaurez une sauvegarde.';

/**
 * A current register is never written until the user changes something. While the current key is
 * absent, the crops of the older key are carried over once: written to the current key, so that
 * every other reader of the crops sees them with the ids and codes shown here; the older key
 * itself is left as it is. Once the current key exists (even as an empty list after the last
 * deletion), deleted crops never come back from the older one.
 */
export function optionsCultures(contexte: ContexteCultures): OptionsRegistre {
  return {
    autreForme: sansCulture,
    reprise: { cle: CLES.culturesAncien, reporter: (ancienne) => reporterCultures(ancienne, contexte) },
  };
}

/** The parcels a crop can be sown on. */
export const lireParcellesCultures = (): Parcelle[] => lireParcelles().parcelles;

/** Harvests that point to the crop, read now; refused with `refus` when the harvest register cannot be read. */
export function compterRecoltesCulture(id: string, refus: string): Result<number> {
  const recoltes = lireRecoltesPourLiens();
  return recoltes.ok ? success(recoltes.value.filter((r) => r.cultureId === id).length) : failure(refus);
}
