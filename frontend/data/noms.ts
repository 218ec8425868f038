// Display names of the records that other registers point to by id. A record whose target was
// deleted keeps its id, so every look-up has to fall back to "Non rattachée".
import type { Exploitation, Producteur } from './types';

const NON_RATTACHEE = 'Non rattachée';

/** First name, a blank and name of the producer with that id, else "Non rattachée". */
export function nomProducteur(producteurs: readonly Producteur[], id: string): string {
  if (!id) return NON_RATTACHEE;
  const producteur = producteurs.find((p) => p.id === id);
  if (!producteur) return NON_RATTACHEE;
  return `${producteur.prenom ?? ''} ${producteur.nom ?? ''}`;
}

/** The farm's name; "Non rattachée" when no farm has that id or the farm carries no name at all. */
export function nomExploitation(exploitations: readonly Exploitation[], id: string): string {
  if (!id) return NON_RATTACHEE;
  const exploitation = exploitations.find((e) => e.id === id);
  if (!exploitation || typeof exploitation.nom !== 'string') return NON_RATTACHEE;
  return exploitation.nom;
}
