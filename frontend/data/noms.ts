// Display names of the records that other registers point to by id. A record whose target was
// deleted keeps its id, so every look-up has to fall back to "Non rattachée".
import type { Exploitation, Producteur } from './types';

const NON_RATTACHEE = 'Non rattachée';

/**
 * A part of a name or a label as the user reads it: a text as it is, a number written out; a part
 * that is missing, null or of another kind reads as empty, never as "undefined" or "null".
 */
export function partieDeNom(valeur: unknown): string {
  if (typeof valeur === 'string') return valeur;
  return typeof valeur === 'number' && Number.isFinite(valeur) ? String(valeur) : '';
}

/** First name, a blank and name: a missing part is shown empty. */
export const prenomNom = (producteur: Pick<Producteur, 'prenom' | 'nom'>) =>
  `${partieDeNom(producteur.prenom)} ${partieDeNom(producteur.nom)}`;

/** The label of a record offered in a list: its code, " · " and its name. */
export const libelleCode = (code: unknown, nom: unknown) => `${partieDeNom(code)} · ${partieDeNom(nom)}`;

/** A producer offered in a list: code · first name name. */
export const libelleProducteur = (producteur: Pick<Producteur, 'code' | 'prenom' | 'nom'>) =>
  libelleCode(producteur.code, prenomNom(producteur));

/** First name, a blank and name of the producer with that id, else "Non rattachée". */
export function nomProducteur(producteurs: readonly Producteur[], id: string): string {
  if (!id) return NON_RATTACHEE;
  const producteur = producteurs.find((p) => p.id === id);
  if (!producteur) return NON_RATTACHEE;
  return prenomNom(producteur);
}

/** The farm's name; "Non rattachée" when no farm has that id or the farm carries no name at all. */
export function nomExploitation(exploitations: readonly Exploitation[], id: string): string {
  if (!id) return NON_RATTACHEE;
  const exploitation = exploitations.find((e) => e.id === id);
  if (!exploitation || typeof exploitation.nom !== 'string') return NON_RATTACHEE;
  return exploitation.nom;
}
