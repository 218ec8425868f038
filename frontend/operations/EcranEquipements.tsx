import { useState, type FormEvent } from 'react';
import { enTexte } from '../data/vue';
import { CLES } from '../data/registres';
import { ETATS_EQUIPEMENT, STATUTS_MAINTENANCE } from '../data/typesOperations';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { TableauRegistre } from '../kit/TableauRegistre';
import { Badge } from '../kit/Badge';
import {
  compteursParc,
  couleurEtat,
  equipementChoisi,
  equipementComplet,
  equipementsFiltres,
  equipementVide,
  formulaireDeEquipement,
  maintenanceVide,
  nomEquipement,
  nouvelEquipement,
  nouvelleMaintenance,
  teinteMaintenance,
  valeursEquipement,
  type FormulaireEquipement,
  type FormulaireMaintenance,
} from './equipements.rules';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { cibleEdition, estFiche, ouTiret, type Fiche } from './registre.rules';
import { useRegistre } from '../kit/useRegistre';
import { Formulaire } from '../kit/Formulaire';

const COLONNES_PARC = ['Code', 'Équipement', 'Catégorie', 'État', 'Affectation', 'Action'];
const COLONNES_MAINTENANCES = ['Référence', 'Équipement', 'Date', 'Description', 'Statut'];
const FILTRES = ['Tous', ...ETATS_EQUIPEMENT];

export function EcranEquipements() {
  const parc = useRegistre(CLES.equipements, estFiche);
  const journal = useRegistre(CLES.maintenances, estFiche);
  const equipements = parc.liste;
  const maintenances = journal.liste;
  const [formulaire, setFormulaire] = useState<FormulaireEquipement>(equipementVide);
  const [enEdition, setEnEdition] = useState<Fiche | null>(null);
  const [recherche, setRecherche] = useState('');
  const [filtre, setFiltre] = useState('Tous');
  const [maintenance, setMaintenance] = useState<FormulaireMaintenance>(maintenanceVide);
  const [message, setMessage] = useState('');
  const compteurs = compteursParc(equipements, maintenances);
  const affiches = equipementsFiltres(equipements, recherche, filtre);

  const changer = (champ: keyof FormulaireEquipement, valeur: string) =>
    setFormulaire((courant) => ({ ...courant, [champ]: valeur }));
  const changerMaintenance = (champ: keyof FormulaireMaintenance, valeur: string) =>
    setMaintenance((courante) => ({ ...courante, [champ]: valeur }));

  function enregistrerEquipement(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (!equipementComplet(formulaire)) return;
    const suivante =
      enEdition === null
        ? parc.ajouter(nouvelEquipement(formulaire, equipements))
        : parc.remplacer(cibleEdition('code', enEdition), (equipement) => ({
            ...equipement,
            ...valeursEquipement(formulaire),
          }));
    const ecrit = parc.ecrire(suivante, "Erreur d'enregistrement.");
    if (!ecrit.ok) return setMessage(ecrit.error);
    // The state keeps its value after a save: only cancelling an edition sets it back.
    setFormulaire((courant) => ({ ...equipementVide, etat: courant.etat }));
    setEnEdition(null);
    setMessage(enEdition === null ? 'Équipement enregistré.' : 'Équipement modifié.');
  }

  function modifierEquipement(equipement: Fiche) {
    setFormulaire(formulaireDeEquipement(equipement));
    setEnEdition(equipement);
    setMessage('');
    window.scrollTo({ top: 0, behavior: 'smooth' });
  }

  function annulerModification() {
    setFormulaire(equipementVide);
    setEnEdition(null);
    setMessage('');
  }

  function enregistrerMaintenance(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const choisi = equipementChoisi(equipements, maintenance.equipementCode);
    if (!choisi || !maintenance.date || !maintenance.description.trim()) return;
    const record = nouvelleMaintenance(maintenance, choisi.code, maintenances);
    // The log is read again just before the write: records stored meanwhile are kept.
    const relu = journal.relire();
    if (!relu.ok) return setMessage(relu.error);
    const ecrit = journal.ecrire([...relu.value, record], "Erreur d'enregistrement de la maintenance.");
    if (!ecrit.ok) return setMessage(ecrit.error);
    setMaintenance((courante) => ({ ...courante, description: '' }));
    setMessage('Maintenance enregistrée.');
  }

  return (
    <section className="producersPage operationsPage">
      <EnTeteModule
        eyebrow="Gestion du parc agricole"
        titre="Équipements & maintenance"
        phrase="Inventaire, affectations et suivi des interventions"
        etiquette="TIVORO QUOREL"
      />

      <div className="compactStats statsCinq" role="group" aria-label="Indicateurs du parc">
        <Chiffre label="Équipements enregistrés" valeur={compteurs.total} />
        <Chiffre label="Disponibles" valeur={compteurs.disponibles} />
        <Chiffre label="En service" valeur={compteurs.enService} ton="teinte-bleu" />
        <Chiffre label="En panne" valeur={compteurs.enPanne} ton="teinte-rouge" />
        <Chiffre label="Maintenances non terminées" valeur={compteurs.maintenancesOuvertes} ton="teinte-ambre" />
      </div>

      <section className="panel">
        <h2>{enEdition === null ? 'Enregistrer un équipement' : `Modifier l'équipement ${enTexte(enEdition.code)}`}</h2>
        <Formulaire className="formGrid" onSubmit={enregistrerEquipement}>
          <label>
            Nom de l'équipement *
            <input
              required
              placeholder="Ex. Tracteur agricole"
              value={formulaire.nom}
              onChange={(e) => changer('nom', e.target.value)}
            />
          </label>
          <label>
            Catégorie *
            <input
              required
              placeholder="Ex. Mécanisation"
              value={formulaire.categorie}
              onChange={(e) => changer('categorie', e.target.value)}
            />
          </label>
          <label>
            État
            <Liste valeur={formulaire.etat} valeurs={ETATS_EQUIPEMENT} changer={(v) => changer('etat', v)} />
          </label>
          <label>
            Affectation
            <input
              placeholder="Exploitation ou responsable"
              value={formulaire.affectation}
              onChange={(e) => changer('affectation', e.target.value)}
            />
          </label>
          <ActionsFormulaire
            nouveau="+ Ajouter l'équipement"
            enEdition={enEdition !== null}
            annuler={annulerModification}
          />
        </Formulaire>
      </section>

      <LigneStatut message={message} ton="neutre" />

      <TableauRegistre
        classe="operationTablePanel"
        entete={
          <>
            <div className="panelTitle">
              <h2>{`Registre du matériel (${equipements.length})`}</h2>
              <span>{`${affiches.length} résultat(s)`}</span>
            </div>
            <BarreFiltres
              libelle="Rechercher un équipement"
              indication="Rechercher par nom, code, catégorie ou affectation…"
              recherche={recherche}
              chercher={setRecherche}
              statut={{
                valeur: filtre,
                options: FILTRES,
                changer: setFiltre,
                libelle: 'Filtrer par état',
                libelleTous: 'Tous les états',
              }}
              sansReinitialiser
            />
          </>
        }
        colonnes={COLONNES_PARC}
        vide={affiches.length === 0 && <>Aucun équipement ne correspond aux critères.</>}
        placeVide="ligne"
      >
        <tbody>
          {affiches.map((equipement, rang) => (
            <tr key={rang}>
              <td>
                <strong>{enTexte(equipement.code)}</strong>
              </td>
              <td>{enTexte(equipement.nom)}</td>
              <td>{enTexte(equipement.categorie)}</td>
              <td>
                <Badge teinte={couleurEtat(equipement.etat)}>{enTexte(equipement.etat)}</Badge>
              </td>
              <td>{ouTiret(equipement.affectation)}</td>
              <td>
                <ActionsLigne modifier={() => modifierEquipement(equipement)} />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>

      <section className="panel">
        <h2>Planifier une maintenance</h2>
        <p>Consignez les interventions prévues, en cours ou terminées sur votre matériel.</p>
        <Formulaire className="formGrid" onSubmit={enregistrerMaintenance}>
          <label>
            Équipement *
            <select
              required
              value={maintenance.equipementCode}
              onChange={(e) => changerMaintenance('equipementCode', e.target.value)}
            >
              <option value="">Choisir un équipement</option>
              {equipements.map((equipement, rang) => (
                <option key={rang} value={enTexte(equipement.code)}>
                  {`${enTexte(equipement.code)} — ${enTexte(equipement.nom)}`}
                </option>
              ))}
            </select>
          </label>
          <label>
            Date de maintenance *
            <input
              type="date"
              required
              value={maintenance.date}
              onChange={(e) => changerMaintenance('date', e.target.value)}
            />
          </label>
          <label>
            Statut
            <Liste
              valeur={maintenance.statut}
              valeurs={STATUTS_MAINTENANCE}
              changer={(v) => changerMaintenance('statut', v)}
            />
          </label>
          <label className="full">
            Description *
            <textarea
              required
              placeholder="Nature de l'intervention, pièces, observations…"
              value={maintenance.description}
              onChange={(e) => changerMaintenance('description', e.target.value)}
            />
          </label>
          <div className="formActions full">
            <button type="submit">Enregistrer la maintenance</button>
          </div>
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
    </section>
  );
}
