import { CLES } from '../data/registres';
import { lireRegistreStrict } from '../data/storage';
import type { Result } from '../data/resultat';
import type { Utilisateur } from '../data/types';
import { estEnregistrement } from '../data/vue';
import type { OptionsRegistre } from '../kit/useRegistre';

const CLE = CLES.utilisateurs;

export const REGISTRE_ILLISIBLE =
  "Registre des utilisateurs illisible : les données enregistrées sont conservées et aucune modification n'est possible.";

/** A stored user: any record, its fields read defensively where they are shown. */
export const estUtilisateur = (element: unknown): element is Utilisateur => estEnregistrement(element);

/**
 * How the screen holds the register. An element that is not an object would break the screen;
 * reading the whole register as unreadable keeps it stored untouched instead of dropping that
 * element on the next write. A change that storage refuses stays on screen and goes to storage
 * with the next one.
 */
export const OPTIONS_UTILISATEURS: OptionsRegistre = {
  autreForme: (elements) => !elements.every(estEnregistrement),
  garderRefusee: true,
};

/** The stored register, or a refusal when its text is not a list of records. */
export function lireUtilisateurs(): Result<Utilisateur[]> {
  return lireRegistreStrict<Utilisateur>(CLE, REGISTRE_ILLISIBLE);
}
