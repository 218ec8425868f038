import { useState } from 'react';
import type { ConfirmationEnLigne } from '../kit/ActionsLigne';

type Libelles = Pick<ConfirmationEnLigne, 'question' | 'libelle'>;

/** The one row whose deletion awaits confirmation inside the row itself; asking on another row moves it. */
export function useSuppressionEnLigne<K>(libelles: Libelles = { question: 'Confirmer la suppression ?' }) {
  const [enAttente, setEnAttente] = useState<K | null>(null);
  return {
    demander: (cle: K) => setEnAttente(cle),
    fermer: () => setEnAttente(null),
    /** What the row of `cle` draws in place of its actions while it awaits confirmation. */
    pour: (cle: K, confirmer: () => void): ConfirmationEnLigne | null =>
      enAttente === cle ? { ...libelles, confirmer, annuler: () => setEnAttente(null) } : null,
  };
}
