// The dialog that makes or edits a parcel.
import type { FormEvent } from 'react';
import { libelleCode } from '../data/noms';
import type { Exploitation, Parcelle } from '../data/types';
import { ActionsDialogue } from '../kit/ActionsFormulaire';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';
import type { Edition } from '../kit/useEdition';
import { superficieSaisie, type SaisieParcelle } from './parcelles.rules';

interface Props {
  edition: Edition<Parcelle, SaisieParcelle>;
  exploitations: readonly Exploitation[];
  /** The screen's status line, told inside the dialog too. */
  statut: string;
  soumettre(event: FormEvent<HTMLFormElement>): void;
}

export function DialogueParcelle({ edition, exploitations, statut, soumettre }: Props) {
  const { formulaire: saisie, changer, fermer } = edition;
  return (
    <Dialogue
      eyebrow="MODULE PARCELLES"
      titre={edition.enEdition !== null ? 'Modifier la parcelle' : 'Nouvelle parcelle'}
      classe="producerModal"
      fermer={fermer}
    >
      <Formulaire className="formGrid producerForm" onSubmit={soumettre}>
        <label>
          Nom
          <input required value={saisie.nom} onChange={(e) => changer('nom', e.target.value)} />
        </label>
        <label>
          Exploitation
          <Liste
            valeur={saisie.exploitationId}
            aucun="Non rattachée"
            valeurs={exploitations.map((ferme) => ({ valeur: ferme.id, libelle: libelleCode(ferme.code, ferme.nom) }))}
            changer={(valeur) => changer('exploitationId', valeur)}
          />
        </label>
        <label>
          Superficie (ha)
          <ChampNombre
            required
            min={0.0001}
            step="any"
            valeur={superficieSaisie(saisie.superficie)}
            changer={(valeur) => changer('superficie', String(valeur))}
          />
        </label>
        <label>
          Statut
          <Liste
            valeur={saisie.statut}
            valeurs={['Active', 'Inactive']}
            changer={(valeur) => changer('statut', valeur)}
          />
        </label>
        <label>
          Région
          <input value={saisie.region} onChange={(e) => changer('region', e.target.value)} />
        </label>
        <label>
          Commune
          <input value={saisie.commune} onChange={(e) => changer('commune', e.target.value)} />
        </label>
        <label>
          Village
          <input value={saisie.village} onChange={(e) => changer('village', e.target.value)} />
        </label>
        <label>
          Latitude GPS
          <input value={saisie.latitude} onChange={(e) => changer('latitude', e.target.value)} />
        </label>
        <label>
          Longitude GPS
          <input value={saisie.longitude} onChange={(e) => changer('longitude', e.target.value)} />
        </label>
        <label className="full">
          Observations
          <textarea value={saisie.observations} onChange={(e) => changer('observations', e.target.value)} />
        </label>
        {/* The status line lies under the dialog's backdrop: a refusal is told here too. */}
        {statut !== '' && (
          <p className="refusDialogue full" role="alert">
            {statut}
          </p>
        )}
        <ActionsDialogue annuler={fermer} valider="Enregistrer" />
      </Formulaire>
    </Dialogue>
  );
}
