import { CLES } from '../data/registres';
import { ecrireRegistre, lireRegistreStrict } from '../data/storage';
import type { Result } from '../data/resultat';
import type { Utilisateur } from '../data/types';

const CLE = CLES.utilisateurs;

export const REGISTRE_ILLISIBLE =
  "Registre des utilisateurs illisible : les données enregistrées sont conservées et aucune modification n'est possible.";

/**
 * The stored register, or a refusal when its text is not a list of records. An element that is
 * not an object would break the screen; reading the whole register as unreadable keeps it
 * stored untouched instead of dropping that element on the next write.
 */
export function lireUtilisateurs(): Result<Utilisateur[]> {
  return lireRegistreStrict<Utilisateur>(CLE, REGISTRE_ILLISIBLE);
}

export function ecrireUtilisateurs(liste: readonly Utilisateur[]): Result<void> {
  return ecrireRegistre(CLE, liste);
}
