// Names of linked records, as tables and reports show them.
import type { Exploitation, Producteur } from './types';

export const NON_RATTACHEE = 'Non rattachée';

export function nomProducteur(producteurs: readonly Producteur[], id: string): string {
  const producteur = producteurs.find((p) => p.id === id);
  return producteur ? `${producteur.prenom} ${producteur.nom}` : NON_RATTACHEE;
}

export function nomExploitation(exploitations: readonly Exploitation[], id: string): string {
  const exploitation = exploitations.find((e) => e.id === id);
  return exploitation ? exploitation.nom : NON_RATTACHEE;
}
