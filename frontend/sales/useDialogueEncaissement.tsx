// The payment dialog and its confirmation, written behind the payment journal.
import { useState, type FormEvent, type ReactNode } from 'react';
import { fcfa } from '../data/affichage';
import { aujourdhuiUtc } from '../data/defauts';
import { enTexte } from '../data/vue';
import type { Vente } from '../data/typesCommerciaux';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import type { RacineComplete } from '../kit/racine';
import {
  MODES_ENCAISSEMENT,
  montantEncaisse,
  resteAPayer,
  totalDe,
  type SaisieEncaissement,
} from './encaissements.rules';
import { enregistrerEncaissement } from './encaissements.store';
import { ActionsDialogue } from '../kit/ActionsFormulaire';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';

export interface DialogueEncaissement {
  ouvrir(vente: Vente): void;
  fermer(): void;
  dialogue(): ReactNode;
}

export function useDialogueEncaissement(racine: RacineComplete): DialogueEncaissement {
  // The dialog is open exactly while a sale is being paid.
  const [vente, setVente] = useState<Vente | null>(null);
  const [saisie, setSaisie] = useState<SaisieEncaissement>(() => ({
    montant: 0,
    mode: 'Espèces',
    date: aujourdhuiUtc(new Date()),
  }));

  function ouvrir(aPayer: Vente) {
    const paye = montantEncaisse(racine.encaissements, aPayer.id);
    setSaisie((courante) => ({ ...courante, montant: resteAPayer(aPayer, paye), date: aujourdhuiUtc(new Date()) }));
    setVente(aPayer);
  }

  function confirmerEncaissement(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (!vente) return;
    const issue = enregistrerEncaissement(saisie, vente, () => crypto.randomUUID(), new Date());
    if (!issue.ok) return racine.afficherErreur(issue.error);
    const { paiement, encaissements, operations } = issue.value;
    racine.adopter({ operationsFinancieres: operations, encaissements });
    setVente(null);
    racine.afficherMessage(`${paiement.code} confirmé · ${fcfa(paiement.montant)}`);
  }

  function dialogue(enPaiement: Vente) {
    const fermer = () => setVente(null);
    const changer = (champs: Partial<SaisieEncaissement>) => setSaisie((courante) => ({ ...courante, ...champs }));
    const paye = montantEncaisse(racine.encaissements, enPaiement.id);
    const reste = resteAPayer(enPaiement, paye);
    return (
      <Dialogue
        eyebrow="ÉTAPE 16F · ENCAISSEMENT"
        titre="Confirmer un versement"
        classe="producerModal"
        fermer={fermer}
      >
        <p>
          <strong>{enTexte(enPaiement.code)}</strong> · {enTexte(enPaiement.client)}
        </p>
        <p>
          Total facture : <strong>{fcfa(totalDe(enPaiement))}</strong> · Déjà encaissé : <strong>{fcfa(paye)}</strong> ·
          Reste : <strong>{fcfa(reste)}</strong>
        </p>
        <Formulaire className="formGrid producerForm" onSubmit={confirmerEncaissement}>
          <label>
            Montant réellement reçu (FCFA)
            <ChampNombre
              required
              min={1}
              step={1}
              max={reste}
              valeur={saisie.montant}
              changer={(valeur) => changer({ montant: valeur })}
            />
          </label>
          <label>
            Date du paiement
            <input
              type="date"
              required
              value={saisie.date}
              onChange={(event) => changer({ date: event.target.value })}
            />
          </label>
          <label>
            Mode de paiement
            <Liste valeur={saisie.mode} valeurs={MODES_ENCAISSEMENT} changer={(mode) => changer({ mode })} />
          </label>
          <p className="formWarning full">
            Confirmer uniquement une somme réellement reçue. Cette action crée une recette protégée dans Finances et un
            reçu numéroté, sans mouvement de stock. Aucun paiement fictif pour les essais.
          </p>
          <ActionsDialogue annuler={fermer} valider="Confirmer l’encaissement réel" />
        </Formulaire>
      </Dialogue>
    );
  }

  return { ouvrir, fermer: () => setVente(null), dialogue: () => vente && dialogue(vente) };
}
