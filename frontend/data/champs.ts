// Reading the fields of stored records, which may have been written by hand, by an older version
// or by another program: any element may be anything.

/** A field of a value that may not be an object at all. */
export function champ(objet: unknown, nom: string): unknown {
  return typeof objet === 'object' && objet !== null ? (Reflect.get(objet, nom) as unknown) : undefined;
}

/** A stored text as it is; anything else reads as an empty text, so it never breaks a search. */
export function texte(valeur: unknown): string {
  return typeof valeur === 'string' ? valeur : '';
}

/** A stored value as the text to show: a number or a boolean as written, nothing for the rest. */
export function enTexte(valeur: unknown): string {
  if (typeof valeur === 'string') return valeur;
  return typeof valeur === 'number' || typeof valeur === 'boolean' ? String(valeur) : '';
}

/** A plain object: the only element of a register that is a record. */
export function estEnregistrement(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur);
}
