// Stored values as the screens show them. A stored register may hold anything (see `registre.ts`,
// which holds every register): these read any element or value without breaking a screen.

export function estEnregistrement(element: unknown): element is Record<string, unknown> {
  return typeof element === 'object' && element !== null && !Array.isArray(element);
}

/** A stored value as text: texts as they are, numbers and booleans written out, objects as JSON. */
export function enTexte(valeur: unknown): string {
  if (typeof valeur === 'string') return valeur;
  if (valeur === null || valeur === undefined) return '';
  if (typeof valeur === 'object') return JSON.stringify(valeur) ?? '';
  return String(valeur);
}

/** A React key for a record of a list: its id when it has a text one, else its place. */
export function cleDe(enregistrement: { id?: unknown }, rang: number): string {
  return typeof enregistrement.id === 'string' && enregistrement.id !== '' ? enregistrement.id : `#${rang}`;
}
