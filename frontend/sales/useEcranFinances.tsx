// The finance journal as a part of the root view: its search and type filter, the entry dialog
// and the deletion confirmation. Changes go through the root view's write-through.
import { useMemo, type FormEvent } from 'react';
import { aujourdhuiUtc, operationParDefaut } from '../data/defauts';
import type { OperationFinanciere } from '../data/types';
import { enTexte } from '../data/vue';
import { REFUS_ILLISIBLE } from '../data/storage';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import type { EcranRacine, RacineComplete } from '../kit/racine';
import { useEdition } from '../kit/useEdition';
import { DialogueOperation } from './DialogueOperation';
import { EcranFinances } from './EcranFinances';
import {
  creerOperation,
  estProtegee,
  filtrerOperations,
  formulaireDepuis,
  modifierOperation,
  verifierLibre,
  type FormulaireOperation,
} from './finances.rules';
import { operationEnAttente } from './journalEncaissement';

export function useEcranFinances(racine: RacineComplete): EcranRacine {
  const edition = useEdition<OperationFinanciere, FormulaireOperation>(() => ({ ...operationParDefaut }), 'Toutes');
  const { recherche, filtre, enEdition, formulaire, aSupprimer } = edition;

  const { operationsFinancieres: operations, encaissements } = racine;
  const filtrees = useMemo(() => filtrerOperations(operations, recherche, filtre), [operations, recherche, filtre]);

  function ouvrirNouvelleOperation() {
    edition.ouvrirNouveau({ ...operationParDefaut, dateOperation: aujourdhuiUtc(new Date()) });
  }

  function ouvrirModificationOperation(operation: OperationFinanciere) {
    const libre = verifierLibre(operation, encaissements, 'modification');
    if (!libre.ok) return racine.afficherErreur(libre.error);
    edition.ouvrirModification(operation, formulaireDepuis(operation));
  }

  function enregistrer(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const suivantes =
      enEdition !== null
        ? modifierOperation(formulaire, enEdition, operations)
        : creerOperation(formulaire, operations, crypto.randomUUID(), new Date(), operationEnAttente());
    // An edit was allowed against the payments in memory: they must have been readable. The dialog
    // stays open with its values when the change is refused.
    if (enEdition !== null && racine.estIllisible('encaissements')) return racine.afficherErreur(REFUS_ILLISIBLE);
    const ecrit = racine.remplacer({ operationsFinancieres: suivantes });
    if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
    racine.afficherMessage(enEdition !== null ? 'Opération financière modifiée' : 'Opération financière enregistrée');
    edition.fermer();
  }

  function supprimer(operation: OperationFinanciere) {
    const libre = verifierLibre(operation, encaissements, 'suppression');
    if (!libre.ok) {
      edition.demanderSuppression(null);
      return racine.afficherErreur(libre.error);
    }
    // Allowed against the payments in memory, which must have been readable.
    if (racine.estIllisible('encaissements')) return racine.afficherErreur(REFUS_ILLISIBLE);
    const restantes = operations.filter((autre) => autre !== operation);
    const ecrit = racine.remplacer({ operationsFinancieres: restantes });
    if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
    edition.demanderSuppression(null);
    racine.afficherMessage('Opération financière supprimée');
  }

  return {
    ecran: () => (
      <EcranFinances
        racine={racine}
        filtrees={filtrees}
        recherche={recherche}
        chercher={edition.chercher}
        filtreType={filtre}
        filtrer={edition.filtrer}
        protegee={(operation) => estProtegee(operation, encaissements)}
        ouvrirNouvelleOperation={ouvrirNouvelleOperation}
        ouvrirModificationOperation={ouvrirModificationOperation}
        demanderSuppression={edition.demanderSuppression}
      />
    ),
    dialogues: () => (
      <>
        {edition.dialogueOuvert && <DialogueOperation edition={edition} enregistrer={enregistrer} />}
        {aSupprimer && (
          <ConfirmationSuppression
            titre="Supprimer cette opération ?"
            fermer={() => edition.demanderSuppression(null)}
            confirmer={() => supprimer(aSupprimer)}
          >
            L’opération{' '}
            <strong>
              {enTexte(aSupprimer.code)} · {enTexte(aSupprimer.libelle)}
            </strong>{' '}
            sera supprimée de cet ordinateur.
          </ConfirmationSuppression>
        )}
      </>
    ),
    fermerDialogues: () => {
      edition.fermer();
      edition.demanderSuppression(null);
    },
  };
}
