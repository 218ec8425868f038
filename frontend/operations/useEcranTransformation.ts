// The processing screen's state: the lot register, its form and the lot in edition, the row whose
// deletion awaits confirmation, and the status line.
import { useState, type FormEvent } from 'react';
import { aujourdhuiLocal } from '../data/defauts';
import { CLES } from '../data/registres';
import { useEdition } from '../kit/useEdition';
import { useRegistre } from '../kit/useRegistre';
import {
  compteursLots,
  estLotTransformation,
  formulaireDeLot,
  lotTransformationParDefaut,
  verifierLot,
  type FormulaireLot,
  type LotStocke,
} from './transformation.rules';
import { useSuppressionEnLigne } from './useSuppressionEnLigne';

const ECHEC = "Impossible d'enregistrer localement. Vérifiez l'espace disponible.";

const lotDuJour = () => lotTransformationParDefaut(aujourdhuiLocal());

export type EcranTransformation = ReturnType<typeof useEcranTransformation>;

export function useEcranTransformation() {
  const registre = useRegistre(CLES.lotsTransformation, estLotTransformation);
  const edition = useEdition<string, FormulaireLot>(lotDuJour);
  const suppression = useSuppressionEnLigne<string>();
  const [message, setMessage] = useState('');
  const { formulaire, enEdition } = edition;

  function changer(champ: keyof FormulaireLot, valeur: string) {
    edition.changer(champ, valeur);
    setMessage('');
  }

  const reinitialiserFormulaireLot = () => edition.ouvrirNouveau(lotDuJour());

  function enregistrerLot(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const verifie = verifierLot(formulaire);
    if (!verifie.ok) return setMessage(verifie.error);
    // The record is the form's fields as they stand, with its id: an edit replaces the stored lot.
    const lot = { ...formulaire, id: enEdition ?? crypto.randomUUID() };
    const suivante =
      enEdition === null
        ? registre.ajouter(lot, true)
        : registre.remplacer(
            (stocke) => stocke.id === enEdition,
            () => lot,
          );
    const ecrit = registre.ecrire(suivante, ECHEC);
    if (!ecrit.ok) return setMessage(ecrit.error);
    setMessage(enEdition === null ? 'Lot de transformation enregistré avec succès.' : 'Lot modifié avec succès.');
    reinitialiserFormulaireLot();
  }

  function modifierLot(lot: LotStocke) {
    edition.ouvrirModification(lot.id, formulaireDeLot(lot));
    suppression.fermer();
    setMessage('');
    window.scrollTo({ top: 0, behavior: 'smooth' });
  }

  function annulerModification() {
    reinitialiserFormulaireLot();
    setMessage('');
  }

  function supprimerLot(id: string) {
    const ecrit = registre.ecrire(
      registre.retirer((lot) => lot.id === id),
      ECHEC,
    );
    if (!ecrit.ok) return setMessage(ecrit.error);
    suppression.fermer();
    if (enEdition === id) reinitialiserFormulaireLot();
    setMessage('Lot supprimé.');
  }

  return {
    lots: registre.liste,
    compteurs: compteursLots(registre.liste),
    formulaire,
    enEdition,
    suppression,
    message,
    changer,
    enregistrerLot,
    modifierLot,
    annulerModification,
    supprimerLot,
  };
}
