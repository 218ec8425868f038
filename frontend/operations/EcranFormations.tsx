import { useState, type FormEvent } from 'react';
import { formatDateFr } from '../data/affichage';
import { CLES } from '../data/registres';
import { STATUTS_FORMATION, type SessionFormation } from '../data/typesOperations';
import { ActionsLigne } from '../kit/ActionsLigne';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import { EnTeteModule } from '../kit/EnTeteModule';
import { TableauRegistre } from '../kit/TableauRegistre';
import { Badge } from '../kit/Badge';
import {
  estSessionFormation,
  formulaireDeSession,
  refusSession,
  sessionDepuisFormulaire,
  sessionVide,
  teinteSession,
  type FormulaireSession,
} from './formations.rules';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { useRegistre } from '../kit/useRegistre';
import { Formulaire } from '../kit/Formulaire';

const COLONNES = ['Thème', 'Formateur', 'Lieu', 'Début', 'Fin', 'Statut', 'Actions'];

export function EcranFormations() {
  const registre = useRegistre(CLES.formations, estSessionFormation);
  const sessions = registre.liste;
  const [formulaire, setFormulaire] = useState<FormulaireSession>(sessionVide);
  const [enEdition, setEnEdition] = useState<string | null>(null);
  const [aSupprimer, setASupprimer] = useState<SessionFormation | null>(null);
  const [message, setMessage] = useState('');

  function changer(champ: keyof FormulaireSession, valeur: string) {
    setFormulaire((courant) => ({ ...courant, [champ]: valeur }));
  }

  function reinitialiser() {
    setFormulaire(sessionVide);
    setEnEdition(null);
  }

  function enregistrerSession(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    setMessage('');
    const refus = refusSession(formulaire);
    if (refus) return setMessage(refus);
    const session = sessionDepuisFormulaire(formulaire, enEdition ?? crypto.randomUUID());
    const suivante =
      enEdition === null
        ? registre.ajouter(session)
        : registre.remplacer(
            (s) => s.id === enEdition,
            () => session,
          );
    const ecrit = registre.ecrire(suivante, "Erreur : impossible d'enregistrer la session.");
    if (!ecrit.ok) return setMessage(ecrit.error);
    reinitialiser();
    setMessage(enEdition === null ? 'Session enregistrée avec succès.' : 'Session modifiée avec succès.');
  }

  function modifierSession(session: SessionFormation) {
    setEnEdition(session.id);
    setFormulaire(formulaireDeSession(session));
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
    setASupprimer(null);
    if (enEdition === aSupprimer.id) reinitialiser();
    setMessage('Session supprimée avec succès.');
  }

  return (
    <section className="producersPage operationsPage">
      <EnTeteModule
        titre="🎓 Formations agricoles"
        etiquette="Gestion des sessions"
        phrase="Organisez les formations des producteurs, techniciens et coopératives agricoles."
      />

      <section className="panel">
        <h2>{enEdition === null ? 'Nouvelle session de formation' : 'Modifier la session de formation'}</h2>
        <Formulaire className="formGrid" onSubmit={enregistrerSession}>
          <label>
            Thème *
            <input
              required
              maxLength={160}
              value={formulaire.theme}
              onChange={(e) => changer('theme', e.target.value)}
            />
          </label>
          <label>
            Formateur *
            <input
              required
              maxLength={120}
              value={formulaire.formateur}
              onChange={(e) => changer('formateur', e.target.value)}
            />
          </label>
          <label>
            Lieu *
            <input required maxLength={160} value={formulaire.lieu} onChange={(e) => changer('lieu', e.target.value)} />
          </label>
          <label>
            Date de début *
            <input
              type="date"
              required
              value={formulaire.dateDebut}
              onChange={(e) => changer('dateDebut', e.target.value)}
            />
          </label>
          <label>
            Date de fin *
            <input
              type="date"
              required
              value={formulaire.dateFin}
              onChange={(e) => changer('dateFin', e.target.value)}
            />
          </label>
          <label>
            Statut
            <Liste valeur={formulaire.statut} valeurs={STATUTS_FORMATION} changer={(v) => changer('statut', v)} />
          </label>
          <ActionsFormulaire
            nouveau="+ Enregistrer la session"
            enEdition={enEdition !== null}
            annuler={annulerModification}
            libelleAnnuler="Annuler"
          />
        </Formulaire>
        <LigneStatut message={message} ton="neutre" />
      </section>

      {aSupprimer && (
        <ConfirmationSuppression
          enPlace
          titre="Confirmer la suppression"
          libelleConfirmer="Confirmer la suppression"
          fermer={() => setASupprimer(null)}
          confirmer={supprimerSession}
        >
          {`Supprimer définitivement la formation « ${aSupprimer.theme} » ?`}
        </ConfirmationSuppression>
      )}

      <TableauRegistre
        classe="operationTablePanel"
        classeTableau="tableauLarge"
        entete={<h2>{`Sessions enregistrées (${sessions.length})`}</h2>}
        colonnes={COLONNES}
        vide={sessions.length === 0 && <p className="emptySentence">Aucune session de formation enregistrée.</p>}
      >
        <tbody>
          {sessions.map((session, rang) => (
            <tr key={`${rang}-${session.id}`}>
              <td>{session.theme}</td>
              <td>{session.formateur}</td>
              <td>{session.lieu}</td>
              <td>{formatDateFr(session.dateDebut, { sansControle: true })}</td>
              <td>{formatDateFr(session.dateFin, { sansControle: true })}</td>
              <td>
                <Badge teinte={teinteSession(session.statut)}>{session.statut}</Badge>
              </td>
              <td>
                <ActionsLigne modifier={() => modifierSession(session)} supprimer={() => setASupprimer(session)} />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>
    </section>
  );
}
