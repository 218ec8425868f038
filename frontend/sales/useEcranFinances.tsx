// The finance journal as a part of the root view: its search and type filter, the entry dialog
// and the deletion confirmation. Changes go through the root view's write-through.
import { useMemo, useState, type FormEvent } from 'react';
import { aujourdhuiUtc, operationParDefaut } from '../data/defauts';
import { enTexte } from '../data/vue';
import type { OperationFinanciere } from '../data/types';
import { ChampNombre } from '../kit/ChampNombre';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import { Dialogue } from '../kit/Dialogue';
import { Options } from '../kit/Options';
import type { EcranRacine, RacineComplete } from '../kit/racine';
import { EcranFinances } from './EcranFinances';
import { MODES_ENCAISSEMENT } from './encaissements.rules';
import { operationEnAttente } from './journalEncaissement';
import {
  CATEGORIES_OPERATION,
  TYPES_OPERATION,
  creerOperation,
  estProtegee,
  filtrerOperations,
  formulaireDepuis,
  modifierOperation,
  type FormulaireOperation,
} from './finances.rules';
import { ActionsDialogue } from '../kit/ActionsDialogue';
import { Formulaire } from '../kit/Formulaire';

export function useEcranFinances(racine: RacineComplete): EcranRacine {
  const [recherche, setRecherche] = useState('');
  const [filtreType, setFiltreType] = useState('Toutes');
  const [dialogueOuvert, setDialogueOuvert] = useState(false);
  const [enEdition, setEnEdition] = useState<OperationFinanciere | null>(null);
  const [formulaire, setFormulaire] = useState<FormulaireOperation>({ ...operationParDefaut });
  const [aSupprimer, setASupprimer] = useState<OperationFinanciere | null>(null);

  const { operationsFinancieres: operations, encaissements } = racine;
  const filtrees = useMemo(
    () => filtrerOperations(operations, recherche, filtreType),
    [operations, recherche, filtreType],
  );
  const protegee = (operation: OperationFinanciere) => estProtegee(operation, encaissements);

  function ouvrirNouvelleOperation() {
    setEnEdition(null);
    setFormulaire({ ...operationParDefaut, dateOperation: aujourdhuiUtc(new Date()) });
    setDialogueOuvert(true);
  }

  function ouvrirModificationOperation(operation: OperationFinanciere) {
    if (protegee(operation)) {
      return racine.afficherErreur('Écriture liée à un encaissement : modification interdite');
    }
    setEnEdition(operation);
    setFormulaire(formulaireDepuis(operation));
    setDialogueOuvert(true);
  }

  function enregistrerOperation(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const suivantes =
      enEdition !== null
        ? modifierOperation(formulaire, enEdition, operations)
        : creerOperation(formulaire, operations, crypto.randomUUID(), new Date(), operationEnAttente());
    // An edit was allowed against the payments in memory: they must have been readable. The dialog
    // stays open with its values when the change is refused.
    if (!racine.remplacer({ operationsFinancieres: suivantes }, enEdition !== null ? ['encaissements'] : [])) return;
    racine.afficherMessage(enEdition !== null ? 'Opération financière modifiée' : 'Opération financière enregistrée');
    setDialogueOuvert(false);
  }

  function supprimerOperation() {
    if (!aSupprimer) return;
    if (protegee(aSupprimer)) {
      setASupprimer(null);
      return racine.afficherErreur('Écriture liée à un encaissement : suppression interdite');
    }
    const supprimee = aSupprimer;
    const restantes = operations.filter((operation) => operation !== supprimee);
    if (!racine.remplacer({ operationsFinancieres: restantes }, ['encaissements'])) return;
    setASupprimer(null);
    racine.afficherMessage('Opération financière supprimée');
  }

  function dialogueOperation() {
    const fermer = () => setDialogueOuvert(false);
    const changer = (champs: Partial<FormulaireOperation>) => setFormulaire((courant) => ({ ...courant, ...champs }));
    const edition = enEdition !== null;
    return (
      <Dialogue
        eyebrow="MODULE FINANCES"
        titre={edition ? 'Modifier l’opération' : 'Nouvelle opération'}
        classe="producerModal"
        fermer={fermer}
      >
        <Formulaire className="formGrid producerForm" onSubmit={enregistrerOperation}>
          <label>
            Type
            <select value={formulaire.type} onChange={(event) => changer({ type: event.target.value })}>
              <Options valeurs={TYPES_OPERATION} />
            </select>
          </label>
          <label>
            Date
            <input
              type="date"
              required
              value={enTexte(formulaire.dateOperation)}
              onChange={(event) => changer({ dateOperation: event.target.value })}
            />
          </label>
          <label className="full">
            Libellé
            <input
              type="text"
              required
              placeholder="Ex. Vente de mil, achat d’engrais"
              value={enTexte(formulaire.libelle)}
              onChange={(event) => changer({ libelle: event.target.value })}
            />
          </label>
          <label>
            Catégorie
            <select value={formulaire.categorie} onChange={(event) => changer({ categorie: event.target.value })}>
              <Options valeurs={CATEGORIES_OPERATION} />
            </select>
          </label>
          <label>
            Montant (FCFA)
            {/* An emptied field reads as 0 and is saved as 0. */}
            <ChampNombre
              min={0}
              step={1}
              valeur={formulaire.montant}
              changer={(valeur) => changer({ montant: valeur })}
            />
          </label>
          <label>
            Mode de paiement
            <select value={formulaire.modePaiement} onChange={(event) => changer({ modePaiement: event.target.value })}>
              <Options valeurs={MODES_ENCAISSEMENT} />
            </select>
          </label>
          <label className="full">
            Observations
            <textarea
              placeholder="Facultatif"
              value={enTexte(formulaire.observations)}
              onChange={(event) => changer({ observations: event.target.value })}
            />
          </label>
          <ActionsDialogue annuler={fermer} valider={edition ? 'Enregistrer les modifications' : 'Créer l’opération'} />
        </Formulaire>
      </Dialogue>
    );
  }

  function confirmationSuppression(operation: OperationFinanciere) {
    return (
      <ConfirmationSuppression
        titre="Supprimer cette opération ?"
        fermer={() => setASupprimer(null)}
        confirmer={supprimerOperation}
      >
        L’opération{' '}
        <strong>
          {enTexte(operation.code)} · {enTexte(operation.libelle)}
        </strong>{' '}
        sera supprimée de cet ordinateur.
      </ConfirmationSuppression>
    );
  }

  return {
    ecran: () => (
      <EcranFinances
        racine={racine}
        filtrees={filtrees}
        recherche={recherche}
        chercher={setRecherche}
        filtreType={filtreType}
        filtrer={setFiltreType}
        protegee={protegee}
        ouvrirNouvelleOperation={ouvrirNouvelleOperation}
        ouvrirModificationOperation={ouvrirModificationOperation}
        demanderSuppression={setASupprimer}
      />
    ),
    dialogues: () => (
      <>
        {dialogueOuvert && dialogueOperation()}
        {aSupprimer && confirmationSuppression(aSupprimer)}
      </>
    ),
  };
}
