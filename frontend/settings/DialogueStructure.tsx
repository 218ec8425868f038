import { useState, type FormEvent } from 'react';
import { Dialogue } from '../kit/Dialogue';
import type { Racine } from '../kit/racine';
import { ecrireStructure } from '../data/structure.store';
import { typesStructure } from '../data/structure.rules';
import type { Structure } from '../data/types';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';

type ChampTexte = Exclude<keyof Structure, 'type'>;

/**
 * The organisation dialog, drawn by the root view while it is open. It has no copy of its own:
 * each keystroke replaces the root view's record, and only "Enregistrer" stores it.
 */
export function DialogueStructure({ racine, fermer }: { racine: Racine; fermer: () => void }) {
  const { structure } = racine;
  const [erreur, setErreur] = useState('');

  function changer(champ: keyof Structure, valeur: string) {
    racine.setStructure({ ...structure, [champ]: valeur });
  }

  function enregistrerStructure(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const ecrit = ecrireStructure(structure);
    // The dialog stays open with the edited values, and the stored record stays as it was.
    if (!ecrit.ok) return setErreur(ecrit.error);
    fermer();
    racine.afficherMessage('Configuration de la structure enregistrée');
  }

  const texte = (champ: ChampTexte, label: string, classe?: string) => (
    <label className={classe}>
      {label}
      <input
        value={structure[champ]}
        required={champ === 'nom'}
        onChange={(event) => changer(champ, event.target.value)}
      />
    </label>
  );

  // A stored type outside the list stays selectable as it stands, rather than showing as the
  // first option while the record still holds another value.

  return (
    <Dialogue eyebrow="CONFIGURATION" titre="Votre structure" fermer={fermer}>
      <Formulaire onSubmit={enregistrerStructure}>
        <div className="formGrid">
          {texte('nom', 'Nom de la structure')}
          <label>
            Type
            <Liste valeur={structure.type} valeurs={typesStructure} changer={(type) => changer('type', type)} />
          </label>
          {texte('region', 'Région')}
          {texte('commune', 'Commune')}
          {texte('responsable', 'Responsable principal', 'full')}
        </div>
        {erreur && (
          <p role="alert" style={{ color: '#a32020', margin: '12px 0 0' }}>
            {erreur}
          </p>
        )}
        <div className="modalActions">
          <button type="button" className="secondary" onClick={fermer}>
            Annuler
          </button>
          <button type="submit">Enregistrer</button>
        </div>
      </Formulaire>
    </Dialogue>
  );
}
