// The editing state of a register screen that is part of the root view: its search and filter,
// its dialog with the record in edition and the form, and the record whose deletion waits for a
// confirmation. The root view calls the screen's hook on every render, so all of it survives a
// change of module.
import { useCallback, useState } from 'react';

export interface Edition<T, F> {
  recherche: string;
  chercher(texte: string): void;
  filtre: string;
  filtrer(valeur: string): void;

  dialogueOuvert: boolean;
  /** The stored record the dialog edits; null while it makes a new one. */
  enEdition: T | null;
  formulaire: F;
  /** Opens the dialog on a new record, its form filled with `formulaire`. */
  ouvrirNouveau(formulaire: F): void;
  /** Opens the dialog on `record`, its form filled with `formulaire`. */
  ouvrirModification(record: T, formulaire: F): void;
  /** Changes one field of the form. */
  changer<K extends keyof F>(champ: K, valeur: F[K]): void;
  /** Changes several fields at once, from the form as it stands. */
  modifier(changement: (formulaire: F) => F): void;
  fermer(): void;

  /** The record waiting for its deletion to be confirmed, or null. */
  aSupprimer: T | null;
  demanderSuppression(record: T | null): void;
}

export function useEdition<T, F>(formulaireVide: () => F, filtreInitial = ''): Edition<T, F> {
  const [recherche, chercher] = useState('');
  const [filtre, filtrer] = useState(filtreInitial);
  const [dialogueOuvert, setDialogueOuvert] = useState(false);
  const [enEdition, setEnEdition] = useState<T | null>(null);
  const [formulaire, setFormulaire] = useState<F>(formulaireVide);
  const [aSupprimer, demanderSuppression] = useState<T | null>(null);

  const ouvrirNouveau = useCallback((vide: F) => {
    setEnEdition(null);
    setFormulaire(vide);
    setDialogueOuvert(true);
  }, []);
  const ouvrirModification = useCallback((record: T, rempli: F) => {
    setEnEdition(record);
    setFormulaire(rempli);
    setDialogueOuvert(true);
  }, []);
  const changer = useCallback(<K extends keyof F>(champ: K, valeur: F[K]) => {
    setFormulaire((courant) => ({ ...courant, [champ]: valeur }));
  }, []);
  const fermer = useCallback(() => setDialogueOuvert(false), []);

  return {
    recherche,
    chercher,
    filtre,
    filtrer,
    dialogueOuvert,
    enEdition,
    formulaire,
    ouvrirNouveau,
    ouvrirModification,
    changer,
    modifier: setFormulaire,
    fermer,
    aSupprimer,
    demanderSuppression,
  };
}
