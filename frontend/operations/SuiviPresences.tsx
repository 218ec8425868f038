// The attendance log of the staff screen: its form over the staff register, then its history.
import { enTexte } from '../data/vue';
import { ouTiret } from '../data/affichage';
import { STATUTS_PRESENCE } from '../data/typesOperations';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { ActionsLigne } from '../kit/ActionsLigne';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { TableauRegistre } from '../kit/TableauRegistre';
import { ChampFormulaire } from './ChampFormulaire';
import { nomEmploye } from './ressourcesHumaines.rules';
import type { EcranRessourcesHumaines } from './useEcranRessourcesHumaines';

const COLONNES_PRESENCES = ['Date', 'Employé', 'Matricule', 'Statut', 'Observation', 'Action'];

export function SuiviPresences({ ecran }: { ecran: EcranRessourcesHumaines }) {
  const { employes, presences, suppression } = ecran;
  const { formulaire, changer } = ecran.presence;
  const choix = employes.map((employe) => ({
    valeur: enTexte(employe.matricule),
    libelle: `${enTexte(employe.nom)} — ${enTexte(employe.matricule)}`,
  }));
  return (
    <>
      <section className="panel">
        <h2>Suivi des présences</h2>
        <div className="formGrid">
          <ChampFormulaire libelle="Employé">
            <Liste
              valeur={formulaire.matricule}
              valeurs={choix}
              aucun="Choisir un employé"
              changer={(v) => changer('matricule', v)}
            />
          </ChampFormulaire>
          <ChampFormulaire libelle="Date">
            <input type="date" value={formulaire.date} onChange={(e) => changer('date', e.target.value)} />
          </ChampFormulaire>
          <ChampFormulaire libelle="Présence">
            <Liste valeur={formulaire.statut} valeurs={STATUTS_PRESENCE} changer={(v) => changer('statut', v)} />
          </ChampFormulaire>
          <ChampFormulaire libelle="Observation">
            <input
              placeholder="Facultatif"
              value={formulaire.observation}
              onChange={(e) => changer('observation', e.target.value)}
            />
          </ChampFormulaire>
        </div>
        <LigneStatut message={ecran.messagePresence} ton="erreur" role="alert" />
        <ActionsFormulaire valider="Enregistrer la présence" enregistrer={ecran.enregistrerPresence} />
      </section>

      <TableauRegistre
        classe="operationTablePanel"
        entete={<h2>Historique des présences</h2>}
        colonnes={COLONNES_PRESENCES}
        vide={presences.length === 0 && <p className="emptySentence">Aucune présence enregistrée.</p>}
        placeVide="sous"
      >
        <tbody>
          {presences.map((ligne, rang) => (
            <tr key={rang}>
              <td>{enTexte(ligne.date)}</td>
              <td>{nomEmploye(employes, ligne.matricule)}</td>
              <td>{enTexte(ligne.matricule)}</td>
              <td>{enTexte(ligne.statut)}</td>
              <td>{ouTiret(ligne.observation)}</td>
              <td>
                <ActionsLigne
                  supprimer={() => suppression.demander(rang)}
                  confirmation={suppression.pour(rang, () => ecran.supprimerPresence(ligne.code))}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>
    </>
  );
}
