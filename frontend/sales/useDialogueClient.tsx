// The client dialog and its save: the client register is written here, then adopted by the root view.
import { useState, type FormEvent, type ReactNode } from 'react';
import { Dialogue } from '../kit/Dialogue';
import type { RacineComplete } from '../kit/racine';
import { ecrireClients } from './commercialisation.store';
import { creerClient, saisieClientVide, type SaisieClient } from './clients.rules';
import { ActionsDialogue } from '../kit/ActionsFormulaire';
import { Formulaire } from '../kit/Formulaire';

export interface DialogueClient {
  ouvrir(): void;
  fermer(): void;
  dialogue(): ReactNode;
}

export function useDialogueClient(racine: RacineComplete): DialogueClient {
  const [ouvert, setOuvert] = useState(false);
  // Kept when the dialog is closed: only a successful save clears what was typed.
  const [saisie, setSaisie] = useState<SaisieClient>({ ...saisieClientVide });

  function enregistrerClient(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const creation = creerClient(saisie, racine.clients, crypto.randomUUID(), new Date());
    if (!creation.ok) return racine.afficherErreur(creation.error);
    const cree = creation.value;
    // The register shows empty when its stored text could not be read: writing it would lose it.
    if (racine.estIllisible('clients')) {
      return racine.afficherErreur(
        'Registre des clients illisible : enregistrement refusé pour protéger les données enregistrées.',
      );
    }
    if (!ecrireClients(cree.clients).ok) return racine.afficherErreur("Impossible d'enregistrer le client");
    racine.adopter({ clients: cree.clients });
    setOuvert(false);
    setSaisie({ ...saisieClientVide });
    racine.afficherMessage(`Client ${cree.client.code} enregistré`);
  }

  function dialogue() {
    const fermer = () => setOuvert(false);
    const changer = (champs: Partial<SaisieClient>) => setSaisie((courante) => ({ ...courante, ...champs }));
    return (
      <Dialogue eyebrow="ÉTAPE 16E · COMMERCIALISATION" titre="Nouveau client" classe="producerModal" fermer={fermer}>
        <Formulaire className="formGrid producerForm" onSubmit={enregistrerClient}>
          <label className="full">
            Nom / raison sociale
            <input
              type="text"
              required
              maxLength={160}
              value={saisie.nom}
              onChange={(event) => changer({ nom: event.target.value })}
            />
          </label>
          <label>
            Téléphone
            <input
              type="text"
              maxLength={60}
              value={saisie.telephone}
              onChange={(event) => changer({ telephone: event.target.value })}
            />
          </label>
          <label>
            Adresse
            <input
              type="text"
              maxLength={200}
              value={saisie.adresse}
              onChange={(event) => changer({ adresse: event.target.value })}
            />
          </label>
          <label className="full">
            Observations
            <textarea
              className="clientNotesInput"
              maxLength={500}
              value={saisie.observations}
              onChange={(event) => changer({ observations: event.target.value })}
            />
          </label>
          <ActionsDialogue annuler={fermer} valider="Enregistrer le client" />
        </Formulaire>
      </Dialogue>
    );
  }

  return { ouvrir: () => setOuvert(true), fermer: () => setOuvert(false), dialogue: () => ouvert && dialogue() };
}
