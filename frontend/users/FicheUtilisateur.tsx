// The form that makes or edits a user, drawn as a panel under the register.
import type { FormEvent } from 'react';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';
import type { Edition } from '../kit/useEdition';
import { rolesUtilisateur, type FormulaireUtilisateur } from './utilisateurs.rules';

const champsTexte: { label: string; champ: keyof FormulaireUtilisateur }[] = [
  { label: 'Nom *', champ: 'nom' },
  { label: 'Prénom *', champ: 'prenom' },
  { label: 'Identifiant *', champ: 'identifiant' },
  { label: 'Fonction', champ: 'fonction' },
  { label: 'Structure', champ: 'structure' },
];

interface Props {
  edition: Edition<number, FormulaireUtilisateur>;
  erreur: string;
  enregistrer(event: FormEvent<HTMLFormElement>): void;
}

export function FicheUtilisateur({ edition, erreur, enregistrer }: Props) {
  const { formulaire, changer } = edition;
  return (
    <section className="panel">
      <h2 style={{ marginTop: 0 }}>{edition.enEdition === null ? 'Créer un utilisateur' : "Modifier l'utilisateur"}</h2>
      <Formulaire className="formGrid producerForm" onSubmit={enregistrer}>
        {champsTexte.map(({ label, champ }) => (
          <label key={champ}>
            {label}
            <input value={formulaire[champ]} onChange={(event) => changer(champ, event.target.value)} />
          </label>
        ))}
        <label>
          Rôle administratif
          <Liste valeur={formulaire.role} valeurs={rolesUtilisateur} changer={(role) => changer('role', role)} />
        </label>
        {erreur && (
          <p className="full" role="alert" style={{ color: '#b02c2c', margin: 0 }}>
            {erreur}
          </p>
        )}
        <div className="modalActions full">
          <button type="submit">Enregistrer</button>
          <button type="button" className="secondary" onClick={edition.fermer}>
            Annuler
          </button>
        </div>
      </Formulaire>
    </section>
  );
}
