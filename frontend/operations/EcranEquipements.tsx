// The equipment screen: the fleet's figures, its form and register, then the maintenance log.
import { enTexte } from '../data/vue';
import { ouTiret } from '../data/affichage';
import { ETATS_EQUIPEMENT } from '../data/typesOperations';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Badge } from '../kit/Badge';
import { BarreFiltres } from '../kit/BarreFiltres';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { Formulaire } from '../kit/Formulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { TableauRegistre } from '../kit/TableauRegistre';
import { couleurEtat } from './equipements.rules';
import { SuiviMaintenances } from './SuiviMaintenances';
import { useEcranEquipements, type EcranEquipements as Ecran } from './useEcranEquipements';

const COLONNES_PARC = ['Code', 'Équipement', 'Catégorie', 'État', 'Affectation', 'Action'];
const FILTRES = ['Tous', ...ETATS_EQUIPEMENT];

export function EcranEquipements() {
  const ecran = useEcranEquipements();
  const { compteurs } = ecran;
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

      <FormulaireParc ecran={ecran} />
      <LigneStatut message={ecran.message} ton="neutre" />
      <RegistreParc ecran={ecran} />
      <SuiviMaintenances ecran={ecran} />
    </section>
  );
}

function FormulaireParc({ ecran }: { ecran: Ecran }) {
  const { formulaire, enEdition, changer } = ecran.edition;
  return (
    <section className="panel">
      <h2>{enEdition === null ? 'Enregistrer un équipement' : `Modifier l'équipement ${enTexte(enEdition.code)}`}</h2>
      <Formulaire className="formGrid" onSubmit={ecran.enregistrerEquipement}>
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
          valider={enEdition === null ? "+ Ajouter l'équipement" : 'Enregistrer les modifications'}
          annuler={enEdition === null ? undefined : ecran.annulerModification}
          libelleAnnuler="Annuler la modification"
        />
      </Formulaire>
    </section>
  );
}

function RegistreParc({ ecran }: { ecran: Ecran }) {
  const { equipements, affiches, edition } = ecran;
  return (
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
            recherche={edition.recherche}
            chercher={edition.chercher}
            statut={{
              valeur: edition.filtre,
              options: FILTRES,
              changer: edition.filtrer,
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
              <ActionsLigne modifier={() => ecran.modifierEquipement(equipement)} />
            </td>
          </tr>
        ))}
      </tbody>
    </TableauRegistre>
  );
}
