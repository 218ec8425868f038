// The maintenance log of the equipment screen: its form over the fleet, then its history.
import { enTexte } from '../data/vue';
import { STATUTS_MAINTENANCE } from '../data/typesOperations';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { Badge } from '../kit/Badge';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';
import { TableauRegistre } from '../kit/TableauRegistre';
import { nomEquipement, teinteMaintenance } from './equipements.rules';
import type { EcranEquipements } from './useEcranEquipements';

const COLONNES_MAINTENANCES = ['Référence', 'Équipement', 'Date', 'Description', 'Statut'];

export function SuiviMaintenances({ ecran }: { ecran: EcranEquipements }) {
  const { equipements, maintenances } = ecran;
  const { formulaire, changer } = ecran.maintenance;
  const choix = equipements.map((equipement) => ({
    valeur: enTexte(equipement.code),
    libelle: `${enTexte(equipement.code)} — ${enTexte(equipement.nom)}`,
  }));
  return (
    <>
      <section className="panel">
        <h2>Planifier une maintenance</h2>
        <p>Consignez les interventions prévues, en cours ou terminées sur votre matériel.</p>
        <Formulaire className="formGrid" onSubmit={ecran.enregistrerMaintenance}>
          <label>
            Équipement *
            <Liste
              required
              valeur={formulaire.equipementCode}
              valeurs={choix}
              aucun="Choisir un équipement"
              changer={(v) => changer('equipementCode', v)}
            />
          </label>
          <label>
            Date de maintenance *
            <input type="date" required value={formulaire.date} onChange={(e) => changer('date', e.target.value)} />
          </label>
          <label>
            Statut
            <Liste valeur={formulaire.statut} valeurs={STATUTS_MAINTENANCE} changer={(v) => changer('statut', v)} />
          </label>
          <label className="full">
            Description *
            <textarea
              required
              placeholder="Nature de l'intervention, pièces, observations…"
              value={formulaire.description}
              onChange={(e) => changer('description', e.target.value)}
            />
          </label>
          <ActionsFormulaire valider="Enregistrer la maintenance" />
        </Formulaire>
      </section>

      <TableauRegistre
        classe="operationTablePanel"
        entete={<h2>{`Historique des maintenances (${maintenances.length})`}</h2>}
        colonnes={COLONNES_MAINTENANCES}
        vide={maintenances.length === 0 && <>Aucune maintenance enregistrée.</>}
        placeVide="ligne"
      >
        <tbody>
          {maintenances.map((intervention, rang) => (
            <tr key={rang}>
              <td>
                <strong>{enTexte(intervention.code)}</strong>
              </td>
              <td>{nomEquipement(equipements, intervention.equipementCode)}</td>
              <td>{enTexte(intervention.date)}</td>
              <td>{enTexte(intervention.description)}</td>
              <td>
                <Badge teinte={teinteMaintenance(intervention.statut)}>{enTexte(intervention.statut)}</Badge>
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>
    </>
  );
}
