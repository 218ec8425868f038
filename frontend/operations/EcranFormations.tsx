// The training screen: the session form, the deletion confirmation, then the session register.
import { formatDateFr } from '../data/affichage';
import { STATUTS_FORMATION } from '../data/typesOperations';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Badge } from '../kit/Badge';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import { EnTeteModule } from '../kit/EnTeteModule';
import { Formulaire } from '../kit/Formulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { TableauRegistre } from '../kit/TableauRegistre';
import { teinteSession } from './formations.rules';
import { useEcranFormations, type EcranFormations as Ecran } from './useEcranFormations';

const COLONNES = ['Thème', 'Formateur', 'Lieu', 'Début', 'Fin', 'Statut', 'Actions'];

export function EcranFormations() {
  const ecran = useEcranFormations();
  const { aSupprimer, demanderSuppression } = ecran.edition;
  return (
    <section className="producersPage operationsPage">
      <EnTeteModule
        titre="🎓 Formations agricoles"
        etiquette="Gestion des sessions"
        phrase="Organisez les formations des producteurs, techniciens et coopératives agricoles."
      />

      <FormulaireDeSession ecran={ecran} />

      {aSupprimer && (
        <ConfirmationSuppression
          enPlace
          titre="Confirmer la suppression"
          libelleConfirmer="Confirmer la suppression"
          fermer={() => demanderSuppression(null)}
          confirmer={ecran.supprimerSession}
        >
          {`Supprimer définitivement la formation « ${aSupprimer.theme} » ?`}
        </ConfirmationSuppression>
      )}

      <RegistreDesSessions ecran={ecran} />
    </section>
  );
}

function FormulaireDeSession({ ecran }: { ecran: Ecran }) {
  const { formulaire, enEdition, changer } = ecran.edition;
  return (
    <section className="panel">
      <h2>{enEdition === null ? 'Nouvelle session de formation' : 'Modifier la session de formation'}</h2>
      <Formulaire className="formGrid" onSubmit={ecran.enregistrerSession}>
        <label>
          Thème *
          <input required maxLength={160} value={formulaire.theme} onChange={(e) => changer('theme', e.target.value)} />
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
          <input type="date" required value={formulaire.dateFin} onChange={(e) => changer('dateFin', e.target.value)} />
        </label>
        <label>
          Statut
          <Liste valeur={formulaire.statut} valeurs={STATUTS_FORMATION} changer={(v) => changer('statut', v)} />
        </label>
        <ActionsFormulaire
          valider={enEdition === null ? '+ Enregistrer la session' : 'Enregistrer les modifications'}
          annuler={enEdition === null ? undefined : ecran.annulerModification}
        />
      </Formulaire>
      <LigneStatut message={ecran.message} ton="neutre" />
    </section>
  );
}

function RegistreDesSessions({ ecran }: { ecran: Ecran }) {
  const { sessions } = ecran;
  return (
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
              <ActionsLigne
                modifier={() => ecran.modifierSession(session)}
                supprimer={() => ecran.edition.demanderSuppression(session)}
              />
            </td>
          </tr>
        ))}
      </tbody>
    </TableauRegistre>
  );
}
