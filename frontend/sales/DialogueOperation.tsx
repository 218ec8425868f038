// The entry dialog of the finance journal: a new entry, or a hand-made one being edited.
import type { FormEvent } from 'react';
import type { OperationFinanciere } from '../data/types';
import { enTexte } from '../data/vue';
import { ActionsDialogue } from '../kit/ActionsFormulaire';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';
import type { Edition } from '../kit/useEdition';
import { MODES_ENCAISSEMENT } from './encaissements.rules';
import { CATEGORIES_OPERATION, TYPES_OPERATION, type FormulaireOperation } from './finances.rules';

interface Props {
  edition: Edition<OperationFinanciere, FormulaireOperation>;
  enregistrer(event: FormEvent<HTMLFormElement>): void;
}

export function DialogueOperation({ edition, enregistrer }: Props) {
  const { formulaire, changer, fermer } = edition;
  const modification = edition.enEdition !== null;
  return (
    <Dialogue
      eyebrow="MODULE FINANCES"
      titre={modification ? 'Modifier l’opération' : 'Nouvelle opération'}
      classe="producerModal"
      fermer={fermer}
    >
      <Formulaire className="formGrid producerForm" onSubmit={enregistrer}>
        <label>
          Type
          <Liste
            valeur={enTexte(formulaire.type)}
            valeurs={TYPES_OPERATION}
            changer={(valeur) => changer('type', valeur)}
          />
        </label>
        <label>
          Date
          <input
            type="date"
            required
            value={enTexte(formulaire.dateOperation)}
            onChange={(event) => changer('dateOperation', event.target.value)}
          />
        </label>
        <label className="full">
          Libellé
          <input
            type="text"
            required
            placeholder="Ex. Vente de mil, achat d’engrais"
            value={enTexte(formulaire.libelle)}
            onChange={(event) => changer('libelle', event.target.value)}
          />
        </label>
        <label>
          Catégorie
          <Liste
            valeur={enTexte(formulaire.categorie)}
            valeurs={CATEGORIES_OPERATION}
            changer={(valeur) => changer('categorie', valeur)}
          />
        </label>
        <label>
          Montant (FCFA)
          {/* An emptied field reads as 0 and is saved as 0. */}
          <ChampNombre min={0} step={1} valeur={formulaire.montant} changer={(valeur) => changer('montant', valeur)} />
        </label>
        <label>
          Mode de paiement
          <Liste
            valeur={enTexte(formulaire.modePaiement)}
            valeurs={MODES_ENCAISSEMENT}
            changer={(valeur) => changer('modePaiement', valeur)}
          />
        </label>
        <label className="full">
          Observations
          <textarea
            placeholder="Facultatif"
            value={enTexte(formulaire.observations)}
            onChange={(event) => changer('observations', event.target.value)}
          />
        </label>
        <ActionsDialogue
          annuler={fermer}
          valider={modification ? 'Enregistrer les modifications' : 'Créer l’opération'}
        />
      </Formulaire>
    </Dialogue>
  );
}
