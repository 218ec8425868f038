// The parcels register in local storage, and the link counts read from the crops and harvests.
import { CLES } from '../data/cles';
import { ecrireRegistre, lireRegistre, lireRegistreStrict, lireTexte, type Result } from '../data/storage';
import type { Parcelle } from '../data/types';
import type { Liaisons } from './parcelles.rules';

export interface RegistreParcelles {
  parcelles: Parcelle[];
  /** Stored elements the screen cannot show (no text id or name): written back untouched. */
  autres: unknown[];
  /** The stored text is not a JSON array: it must never be written over. */
  illisible: boolean;
}

function estParcelle(element: unknown): element is Parcelle {
  if (typeof element !== 'object' || element === null || Array.isArray(element)) return false;
  const { id, nom } = element as { id?: unknown; nom?: unknown };
  return typeof id === 'string' && typeof nom === 'string';
}

export function lireParcelles(): RegistreParcelles {
  const lecture = lireRegistre<unknown>(CLES.parcelles);
  const parcelles: Parcelle[] = [];
  const autres: unknown[] = [];
  for (const element of lecture.liste) {
    if (estParcelle(element)) parcelles.push(element);
    else autres.push(element);
  }
  return { parcelles, autres, illisible: lecture.illisible };
}

export function enregistrerParcelles(parcelles: readonly Parcelle[], autres: readonly unknown[]): Result<void> {
  return ecrireRegistre(CLES.parcelles, [...parcelles, ...autres]);
}

function compter(liste: readonly { parcelleId?: unknown }[], id: string): number {
  return liste.filter((record) => record.parcelleId === id).length;
}

/**
 * Reads the crops and harvests at the moment of the call; null when either cannot be read, so that
 * no link is broken unseen. Crops not yet carried over from the older key still count.
 */
export function compterLiaisonsParcelle(id: string): Liaisons | null {
  const texteCultures = lireTexte(CLES.cultures);
  const cleCultures = texteCultures === null || texteCultures === '' ? CLES.culturesAncien : CLES.cultures;
  const cultures = lireRegistreStrict<{ parcelleId?: unknown }>(cleCultures);
  const recoltes = lireRegistreStrict<{ parcelleId?: unknown }>(CLES.recoltes);
  if (!cultures.ok || !recoltes.ok) return null;
  return { crops: compter(cultures.value, id), harvests: compter(recoltes.value, id) };
}
