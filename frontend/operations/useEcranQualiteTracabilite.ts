// The quality screen's state: the check register, its form and the check in edition, the row whose
// deletion awaits confirmation, and the status line with its colour.
import { useState, type FormEvent } from 'react';
import { aujourdhuiLocal } from '../data/defauts';
import { CLES } from '../data/registres';
import type { ControleQualite } from '../data/typesOperations';
import { useEdition } from '../kit/useEdition';
import { useRegistre } from '../kit/useRegistre';
import {
  compteursQualite,
  controleDepuisFormulaire,
  controleVide,
  estControleQualite,
  formulaireDeControle,
  verifierControle,
  type FormulaireControle,
} from './qualite.rules';
import { useSuppressionEnLigne } from './useSuppressionEnLigne';

const controleDuJour = () => controleVide(aujourdhuiLocal());

export type EcranQualiteTracabilite = ReturnType<typeof useEcranQualiteTracabilite>;

export function useEcranQualiteTracabilite() {
  const registre = useRegistre(CLES.qualite, estControleQualite);
  const edition = useEdition<string, FormulaireControle>(controleDuJour);
  const suppression = useSuppressionEnLigne<string>();
  const [message, setMessage] = useState({ texte: '', erreur: false });
  const { formulaire, enEdition } = edition;

  const informer = (texte: string, erreur = false) => setMessage({ texte, erreur });
  const reinitialiser = () => edition.ouvrirNouveau(controleDuJour());

  function enregistrerControle(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const verifie = verifierControle(formulaire);
    if (!verifie.ok) return informer(verifie.error, true);
    const controle = controleDepuisFormulaire(formulaire, enEdition ?? crypto.randomUUID());
    const suivante =
      enEdition === null
        ? registre.ajouter(controle)
        : registre.remplacer(
            (c) => c.id === enEdition,
            () => controle,
          );
    const ecrit = registre.ecrire(suivante, "Enregistrement impossible. Vérifiez l'espace de stockage disponible.");
    if (!ecrit.ok) return informer(ecrit.error, true);
    reinitialiser();
    informer(enEdition === null ? 'Contrôle qualité enregistré avec succès.' : 'Contrôle qualité modifié avec succès.');
  }

  function modifierControle(controle: ControleQualite) {
    edition.ouvrirModification(controle.id, formulaireDeControle(controle));
    suppression.fermer();
    informer('Modification en cours : ajustez les champs, puis enregistrez.');
    document.getElementById('qualite-formulaire')?.scrollIntoView({ behavior: 'smooth', block: 'start' });
  }

  function annulerModification() {
    reinitialiser();
    informer('');
  }

  function supprimerControle(id: string) {
    const ecrit = registre.ecrire(
      registre.retirer((c) => c.id === id),
      'Suppression impossible. Les données existantes ont été conservées.',
    );
    if (!ecrit.ok) return informer(ecrit.error, true);
    suppression.fermer();
    if (enEdition === id) reinitialiser();
    informer('Contrôle qualité supprimé avec succès.');
  }

  return {
    controles: registre.liste,
    compteurs: compteursQualite(registre.liste),
    edition,
    suppression,
    message,
    enregistrerControle,
    modifierControle,
    annulerModification,
    supprimerControle,
  };
}
