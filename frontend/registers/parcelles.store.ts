// The parcels register's writes, and the link counts read from the crops and harvests.
import { lireCulturesPourLiens, lireRecoltesPourLiens } from '../data/lecteurs';
import { CLES } from '../data/registres';
import { ecrireRegistre } from '../data/storage';
import type { Result } from '../data/resultat';
import type { Parcelle } from '../data/types';
import { versStockage, type HorsRegistre } from '../data/vue';
import type { Liaisons } from './parcelles.rules';

/** The parcels shown, with every stored element the screen cannot show back in its place. */
export function enregistrerParcelles(
  parcelles: readonly Parcelle[],
  horsRegistre: readonly HorsRegistre[],
): Result<void> {
  return ecrireRegistre(CLES.parcelles, versStockage(parcelles, horsRegistre));
}

function compter(liste: readonly { parcelleId?: unknown }[], id: string): number {
  return liste.filter((record) => record.parcelleId === id).length;
}

/** Reads the crops and harvests at the moment of the call; null when either cannot be read, so
 *  that no link is broken unseen. */
export function compterLiaisonsParcelle(id: string): Liaisons | null {
  const cultures = lireCulturesPourLiens();
  const recoltes = lireRecoltesPourLiens();
  if (!cultures.ok || !recoltes.ok) return null;
  return { crops: compter(cultures.value, id), harvests: compter(recoltes.value, id) };
}
