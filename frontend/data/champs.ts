// Reading the fields of stored records, which may have been written by hand, by an older version
// or by another program: any element may be anything.
import { estEnregistrement } from './vue';

/** A field of a value that may not be an object at all. */
export function champ(objet: unknown, nom: string): unknown {
  return typeof objet === 'object' && objet !== null ? (Reflect.get(objet, nom) as unknown) : undefined;
}

export interface OptionsTexte {
  /** Without its leading and trailing blanks, for names compared or grouped as the user reads them. */
  rogne?: boolean;
}

/** A stored text as it is; anything else reads as an empty text, so it never breaks a search. */
export function texte(valeur: unknown, { rogne = false }: OptionsTexte = {}): string {
  if (typeof valeur !== 'string') return '';
  return rogne ? valeur.trim() : valeur;
}

/** A record whose every named field is a text: the common part of the register screens' checks. */
export function aDesTextes(element: unknown, champs: readonly string[]): element is Record<string, unknown> {
  return estEnregistrement(element) && champs.every((nom) => typeof element[nom] === 'string');
}

/** A field holding exactly one of the given values (same case and accents). */
export function estParmi(valeur: unknown, valeurs: readonly string[]): boolean {
  return typeof valeur === 'string' && valeurs.includes(valeur);
}
