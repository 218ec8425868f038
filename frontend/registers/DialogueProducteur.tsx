// The producer dialog: a new producer, or a stored one being edited.
import type { FormEvent } from 'react';
import type { Producteur } from '../data/types';
import { enTexte } from '../data/vue';
import { ActionsDialogue } from '../kit/ActionsFormulaire';
import { Dialogue } from '../kit/Dialogue';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';
import type { Edition } from '../kit/useEdition';
import { PRODUCTIONS, SEXES, STATUTS_PRODUCTEUR, TRANCHES_AGE, type FormulaireProducteur } from './producteurs.rules';

interface Props {
  edition: Edition<Producteur, FormulaireProducteur>;
  enregistrer(event: FormEvent<HTMLFormElement>): void;
}

type ChampSaisi = 'prenom' | 'nom' | 'telephone' | 'region' | 'commune' | 'village';

export function DialogueProducteur({ edition, enregistrer }: Props) {
  const { formulaire: f, changer, fermer } = edition;
  const modification = edition.enEdition !== null;
  const champ = (label: string, nom: ChampSaisi, extra: { required?: boolean; placeholder?: string } = {}) => (
    <label>
      {label}
      <input value={f[nom] ?? ''} onChange={(e) => changer(nom, e.target.value)} {...extra} />
    </label>
  );
  return (
    <Dialogue
      eyebrow="MODULE PRODUCTEURS"
      titre={modification ? 'Modifier le producteur' : 'Nouveau producteur'}
      classe="producerModal"
      fermer={fermer}
    >
      <Formulaire className="formGrid producerForm" onSubmit={enregistrer}>
        {champ('Prénom', 'prenom', { required: true })}
        {champ('Nom', 'nom', { required: true })}
        <label>
          Sexe
          <Liste valeur={enTexte(f.sexe)} valeurs={SEXES} changer={(valeur) => changer('sexe', valeur)} />
        </label>
        <label>
          Tranche d’âge
          <Liste
            valeur={enTexte(f.categorieAge)}
            aucun="Non renseignée"
            valeurs={TRANCHES_AGE}
            changer={(valeur) => changer('categorieAge', valeur)}
          />
        </label>
        {champ('Téléphone', 'telephone', { placeholder: 'Ex. 90 00 00 00' })}
        {champ('Région', 'region')}
        {champ('Commune', 'commune')}
        {champ('Village', 'village')}
        <label>
          Production principale
          <Liste
            valeur={enTexte(f.production)}
            valeurs={PRODUCTIONS}
            changer={(valeur) => changer('production', valeur)}
          />
        </label>
        <label className="full">
          Statut
          <Liste
            valeur={enTexte(f.statut)}
            valeurs={STATUTS_PRODUCTEUR}
            changer={(valeur) => changer('statut', valeur)}
          />
        </label>
        <ActionsDialogue
          annuler={fermer}
          valider={modification ? 'Enregistrer les modifications' : 'Créer le producteur'}
        />
      </Formulaire>
    </Dialogue>
  );
}
