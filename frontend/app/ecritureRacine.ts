// The root view's write-through: changed registers go to storage, in a fixed order, before the
// lists in memory are replaced.
import { CLES } from '../data/registres';
import type { NomRegistreEcrit, RegistresEcrits } from '../kit/racine';
import { ecrireRegistres, REFUS_ILLISIBLE } from '../data/storage';
import type { Result } from '../data/resultat';
import { versStockage, type HorsRegistre } from '../data/vue';

/** The written-through registers and their keys, in the order they are written. */
export const ECRITURES: readonly (readonly [NomRegistreEcrit, string])[] = [
  ['producteurs', CLES.producteurs],
  ['exploitations', CLES.exploitations],
  ['recoltes', CLES.recoltes],
  ['articlesStock', CLES.stocks],
  ['mouvementsStock', CLES.mouvements],
  ['operationsFinancieres', CLES.finances],
];

/**
 * Writes every list of `changements` that differs from the one in memory, each with the stored
 * elements that are not records back in their places. A register that could not be read at
 * start-up is shown empty, so writing it would destroy what is stored: the whole change is then
 * refused.
 */
export function ecrireChangements(
  changements: Partial<RegistresEcrits>,
  enMemoire: RegistresEcrits,
  illisibles: ReadonlySet<string>,
  horsRegistre: Partial<Record<NomRegistreEcrit, readonly HorsRegistre[]>> = {},
): Result<void> {
  const aEcrire = ECRITURES.filter(([nom]) => {
    const liste = changements[nom];
    return liste !== undefined && liste !== enMemoire[nom];
  });
  if (aEcrire.some(([nom]) => illisibles.has(nom))) {
    return { ok: false, error: REFUS_ILLISIBLE };
  }
  return ecrireRegistres(
    aEcrire.map(([nom, cle]) => ({ cle, liste: versStockage(changements[nom] ?? [], horsRegistre[nom] ?? []) })),
  );
}
