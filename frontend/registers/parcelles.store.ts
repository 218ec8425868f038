// The link counts of a parcel, read from the crops and harvests registers.
import { lireCulturesPourLiens, lireRecoltesPourLiens } from '../data/lecteurs';
import { failure, success, type Result } from '../data/resultat';
import type { Liaisons } from './parcelles.rules';

function compter(liste: readonly { parcelleId?: unknown }[], id: string): number {
  return liste.filter((record) => record.parcelleId === id).length;
}

/** Reads the crops and harvests at the moment of the call; refused with `refus` when either
 *  cannot be read, so that no link is broken unseen. */
export function compterLiaisonsParcelle(id: string, refus: string): Result<Liaisons> {
  const cultures = lireCulturesPourLiens();
  const recoltes = lireRecoltesPourLiens();
  if (!cultures.ok || !recoltes.ok) return failure(refus);
  return success({ crops: compter(cultures.value, id), harvests: compter(recoltes.value, id) });
}
