// The delivery screen's state: the delivery register, its form and the delivery in edition, the
// row whose deletion awaits confirmation, and the status line.
import { useState, type FormEvent } from 'react';
import { aujourdhuiLocal } from '../data/defauts';
import { CLES } from '../data/registres';
import type { Livraison } from '../data/typesOperations';
import { useEdition } from '../kit/useEdition';
import { useRegistre } from '../kit/useRegistre';
import {
  compteursLivraisons,
  estLivraison,
  formulaireDeLivraison,
  livraisonDepuisFormulaire,
  livraisonVide,
  verifierLivraison,
  type FormulaireLivraison,
} from './logistique.rules';
import { useSuppressionEnLigne } from './useSuppressionEnLigne';

const livraisonDuJour = () => livraisonVide(aujourdhuiLocal());

export type EcranLogistique = ReturnType<typeof useEcranLogistique>;

export function useEcranLogistique() {
  const registre = useRegistre(CLES.livraisons, estLivraison);
  const edition = useEdition<string, FormulaireLivraison>(livraisonDuJour);
  const suppression = useSuppressionEnLigne<string>();
  const [message, setMessage] = useState('');
  const { formulaire, enEdition } = edition;

  const reinitialiser = () => edition.ouvrirNouveau(livraisonDuJour());

  function enregistrerLivraison(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const verifie = verifierLivraison(formulaire);
    if (!verifie.ok) return setMessage(verifie.error);
    const livraison = livraisonDepuisFormulaire(formulaire, enEdition ?? crypto.randomUUID());
    const suivante =
      enEdition === null
        ? registre.ajouter(livraison)
        : registre.remplacer(
            (l) => l.id === enEdition,
            () => livraison,
          );
    const ecrit = registre.ecrire(suivante, "Échec de l'enregistrement. Vérifiez l'espace de stockage disponible.");
    if (!ecrit.ok) return setMessage(ecrit.error);
    reinitialiser();
    setMessage(enEdition === null ? 'Livraison enregistrée avec succès.' : 'Livraison modifiée avec succès.');
  }

  function modifierLivraison(livraison: Livraison) {
    edition.ouvrirModification(livraison.id, formulaireDeLivraison(livraison));
    suppression.fermer();
    setMessage('Modification en cours : enregistrez ou annulez vos changements.');
    window.scrollTo({ top: 0, behavior: 'smooth' });
  }

  function annulerModification() {
    reinitialiser();
    setMessage('');
  }

  function supprimerLivraison(id: string) {
    const ecrit = registre.ecrire(
      registre.retirer((l) => l.id === id),
      "La suppression n'a pas pu être enregistrée.",
    );
    if (!ecrit.ok) return setMessage(ecrit.error);
    suppression.fermer();
    if (enEdition === id) reinitialiser();
    setMessage('Livraison supprimée.');
  }

  return {
    livraisons: registre.liste,
    compteurs: compteursLivraisons(registre.liste),
    edition,
    suppression,
    message,
    enregistrerLivraison,
    modifierLivraison,
    annulerModification,
    supprimerLivraison,
  };
}
