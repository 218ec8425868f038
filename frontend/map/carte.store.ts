// What the map reads from local storage: the parcels, through the data floor's reader, and its own
// contour register, read when the map opens and rewritten whole by an import or a removal.
import { lireParcelles } from '../data/lecteurs';
import { CLES } from '../data/registres';
import { ecrireRegistre, lireRegistre, lireRegistrePourEcriture } from '../data/storage';
import type { Result } from '../data/resultat';
import type { Parcelle } from '../data/types';
import { estContour, type ContourLu } from './contours.rules';

/** The parcels as the map sees them: records with a text id and name, in register order. */
export const lireParcellesCarte = (): Parcelle[] => lireParcelles().parcelles;

/** The stored contours; a missing or unreadable register shows as none. */
export function lireContours(): ContourLu[] {
  return lireRegistre<unknown>(CLES.contours).liste.filter(estContour);
}

/**
 * Rewrites the register from its stored elements, read again just before: an unreadable register
 * is refused, so its text is never replaced by a list holding only the new contour.
 */
export function reecrireContours(
  changer: (stockes: unknown[]) => unknown[],
  refusIllisible: string,
): Result<ContourLu[]> {
  const stockes = lireRegistrePourEcriture<unknown>(CLES.contours);
  if (!stockes.ok) return { ok: false, error: refusIllisible };
  const suivants = changer(stockes.value);
  const ecrit = ecrireRegistre(CLES.contours, suivants);
  if (!ecrit.ok) return ecrit;
  return { ok: true, value: suivants.filter(estContour) };
}
