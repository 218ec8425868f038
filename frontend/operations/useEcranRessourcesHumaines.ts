// The staff screen's state: the staff register and its sheet form, the attendance log and its
// form, each with its own status line, and the log row whose deletion awaits confirmation.
import { useState } from 'react';
import { CLES } from '../data/registres';
import { useEdition } from '../kit/useEdition';
import { useRegistre } from '../kit/useRegistre';
import { cibleEdition, estFiche, type Fiche } from './registre.rules';
import {
  compteursPersonnel,
  ficheChoisie,
  ficheVide,
  formulaireDeFiche,
  nouvellePresence,
  nouvelleFiche,
  presenceExiste,
  presenceVide,
  valeursFiche,
  verifierFiche,
  type FormulaireFiche,
  type FormulairePresence,
} from './ressourcesHumaines.rules';
import { useSuppressionEnLigne } from './useSuppressionEnLigne';

export type EcranRessourcesHumaines = ReturnType<typeof useEcranRessourcesHumaines>;

export function useEcranRessourcesHumaines() {
  const personnel = useRegistre(CLES.employes, estFiche);
  const journal = useRegistre(CLES.presences, estFiche);
  const fiche = useEdition<Fiche, FormulaireFiche>(() => ficheVide);
  const presence = useEdition<never, FormulairePresence>(() => presenceVide);
  const [messageFiche, setMessageFiche] = useState('');
  const [messagePresence, setMessagePresence] = useState('');
  const suppression = useSuppressionEnLigne<number>({ libelle: 'Confirmer la suppression' });
  const employes = personnel.liste;
  const presences = journal.liste;

  function reinitialiserFicheEmploye() {
    fiche.ouvrirNouveau(ficheVide);
    setMessageFiche('');
  }

  function enregistrerEmploye() {
    const { formulaire, enEdition } = fiche;
    const verifie = verifierFiche(formulaire, employes, enEdition === null);
    if (!verifie.ok) return setMessageFiche(verifie.error);
    const suivante =
      enEdition === null
        ? personnel.ajouter(nouvelleFiche(formulaire))
        : personnel.remplacer(cibleEdition('matricule', enEdition), (employe) => ({
            ...employe,
            ...valeursFiche(formulaire),
          }));
    const ecrit = personnel.ecrire(suivante, "Enregistrement impossible. Vérifiez l'espace de stockage disponible.");
    if (!ecrit.ok) return setMessageFiche(ecrit.error);
    reinitialiserFicheEmploye();
  }

  function modifierEmploye(employe: Fiche) {
    fiche.ouvrirModification(employe, formulaireDeFiche(employe));
    setMessageFiche('');
  }

  function enregistrerPresence() {
    const saisie = presence.formulaire;
    const choisie = ficheChoisie(employes, saisie.matricule);
    if (!choisie || !saisie.date) return setMessagePresence('Sélectionnez un employé et une date.');
    const ligne = nouvellePresence(crypto.randomUUID(), choisie.matricule, saisie);
    const relu = journal.relire();
    if (!relu.ok) return setMessagePresence(relu.error);
    if (presenceExiste(relu.value, ligne.matricule, ligne.date)) {
      return setMessagePresence('Une présence existe déjà pour cet employé à cette date.');
    }
    const ecrit = journal.ecrire([...relu.value, ligne], "Impossible d'enregistrer la présence.");
    if (!ecrit.ok) return setMessagePresence(ecrit.error);
    presence.changer('observation', '');
    setMessagePresence('');
  }

  function supprimerPresence(code: unknown) {
    suppression.fermer();
    const relu = journal.relire();
    if (!relu.ok) return setMessagePresence(relu.error);
    const reste = relu.value.filter((ligne) => !(estFiche(ligne) && ligne.code === code));
    // Only a code that names exactly one row deletes; a refused write leaves the list without a word.
    if (relu.value.length - reste.length === 1) journal.ecrire(reste, '');
  }

  return {
    employes,
    presences,
    compteurs: compteursPersonnel(employes, presences),
    fiche,
    presence,
    messageFiche,
    messagePresence,
    suppression,
    reinitialiserFicheEmploye,
    enregistrerEmploye,
    modifierEmploye,
    enregistrerPresence,
    supprimerPresence,
  };
}
