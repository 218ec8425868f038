// The training screen's state: the session register, its form and the session in edition, the
// session whose deletion awaits confirmation, and the status line.
import { useState, type FormEvent } from 'react';
import { CLES } from '../data/registres';
import type { SessionFormation } from '../data/typesOperations';
import { useEdition } from '../kit/useEdition';
import { useRegistre } from '../kit/useRegistre';
import {
  estSessionFormation,
  formulaireDeSession,
  sessionDepuisFormulaire,
  sessionVide,
  verifierSession,
  type FormulaireSession,
} from './formations.rules';

export type EcranFormations = ReturnType<typeof useEcranFormations>;

export function useEcranFormations() {
  const registre = useRegistre(CLES.formations, estSessionFormation);
  const edition = useEdition<SessionFormation, FormulaireSession>(() => sessionVide);
  const [message, setMessage] = useState('');
  const { formulaire, enEdition, aSupprimer } = edition;

  const reinitialiser = () => edition.ouvrirNouveau(sessionVide);

  function enregistrerSession(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    setMessage('');
    const verifie = verifierSession(formulaire);
    if (!verifie.ok) return setMessage(verifie.error);
    const session = sessionDepuisFormulaire(formulaire, enEdition?.id ?? crypto.randomUUID());
    const suivante =
      enEdition === null
        ? registre.ajouter(session)
        : registre.remplacer(
            (s) => s.id === enEdition.id,
            () => session,
          );
    const ecrit = registre.ecrire(suivante, "Erreur : impossible d'enregistrer la session.");
    if (!ecrit.ok) return setMessage(ecrit.error);
    reinitialiser();
    setMessage(enEdition === null ? 'Session enregistrée avec succès.' : 'Session modifiée avec succès.');
  }

  function modifierSession(session: SessionFormation) {
    edition.ouvrirModification(session, formulaireDeSession(session));
    setMessage('');
    window.scrollTo({ top: 0, behavior: 'smooth' });
  }

  function annulerModification() {
    reinitialiser();
    setMessage('');
  }

  function supprimerSession() {
    if (!aSupprimer) return;
    const ecrit = registre.ecrire(
      registre.retirer((s) => s.id === aSupprimer.id),
      'Erreur : impossible de supprimer la session.',
    );
    if (!ecrit.ok) return setMessage(ecrit.error);
    edition.demanderSuppression(null);
    if (enEdition?.id === aSupprimer.id) reinitialiser();
    setMessage('Session supprimée avec succès.');
  }

  return {
    sessions: registre.liste,
    edition,
    message,
    enregistrerSession,
    modifierSession,
    annulerModification,
    supprimerSession,
  };
}
