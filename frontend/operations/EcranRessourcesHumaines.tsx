// The staff screen: its figures, the sheet form and the staff register, then the attendance log.
import { enTexte } from '../data/vue';
import { ouTiret } from '../data/affichage';
import { CONTRATS, STATUTS_EMPLOYE } from '../data/typesOperations';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { TableauRegistre } from '../kit/TableauRegistre';
import { ChampFormulaire } from './ChampFormulaire';
import type { FormulaireFiche } from './ressourcesHumaines.rules';
import { SuiviPresences } from './SuiviPresences';
import { useEcranRessourcesHumaines, type EcranRessourcesHumaines as Ecran } from './useEcranRessourcesHumaines';

const COLONNES_PERSONNEL = [
  'Matricule',
  'Nom',
  'Fonction',
  'Affectation',
  'Téléphone',
  'Statut',
  'Contrat',
  'Début',
  'Fin',
  'Action',
];

/** The text fields of the sheet after its staff number, in their order. */
const CHAMPS_FICHE: { champ: keyof FormulaireFiche; libelle: string; indication: string; type?: 'tel' }[] = [
  { champ: 'nom', libelle: 'Nom complet *', indication: 'Nom et prénom(s)' },
  { champ: 'fonction', libelle: 'Fonction / Poste *', indication: 'Ex. Conducteur de tracteur' },
  { champ: 'affectation', libelle: 'Affectation', indication: 'Exploitation ou service' },
  { champ: 'telephone', libelle: 'Téléphone', indication: 'Numéro de téléphone', type: 'tel' },
];

export function EcranRessourcesHumaines() {
  const ecran = useEcranRessourcesHumaines();
  const { compteurs } = ecran;
  return (
    <section className="producersPage operationsPage">
      <EnTeteModule
        eyebrow="GESTION ADMINISTRATIVE"
        titre="Ressources humaines"
        phrase="Personnel agricole, contrats et suivi des présences"
      />

      <div className="compactStats">
        <Chiffre label="Effectif total" valeur={compteurs.effectif} />
        <Chiffre label="Employés actifs" valeur={compteurs.actifs} />
        <Chiffre label="En congé" valeur={compteurs.enConge} />
        <Chiffre label="Présences enregistrées" valeur={compteurs.presences} />
      </div>

      <FicheDuPersonnel ecran={ecran} />
      <RegistreDuPersonnel ecran={ecran} />
      <SuiviPresences ecran={ecran} />
    </section>
  );
}

function FicheDuPersonnel({ ecran }: { ecran: Ecran }) {
  const { formulaire, enEdition, changer } = ecran.fiche;
  return (
    <section className="panel">
      <h2>{enEdition === null ? 'Nouvelle fiche du personnel' : 'Modifier la fiche du personnel'}</h2>
      <div className="formGrid">
        <ChampFormulaire
          libelle="Matricule *"
          aide={
            enEdition === null
              ? 'Saisie manuelle : État, entreprise ou coopérative'
              : "Conservé pour protéger l'historique des présences"
          }
        >
          <input
            placeholder="Ex. MAT-2026-045"
            disabled={enEdition !== null}
            value={formulaire.matricule}
            onChange={(e) => changer('matricule', e.target.value)}
          />
        </ChampFormulaire>
        {CHAMPS_FICHE.map(({ champ, libelle, indication, type }) => (
          <ChampFormulaire key={champ} libelle={libelle}>
            <input
              type={type}
              placeholder={indication}
              value={formulaire[champ]}
              onChange={(e) => changer(champ, e.target.value)}
            />
          </ChampFormulaire>
        ))}
        <ChampFormulaire libelle="Statut">
          <Liste valeur={formulaire.statut} valeurs={STATUTS_EMPLOYE} changer={(v) => changer('statut', v)} />
        </ChampFormulaire>
        <ChampFormulaire libelle="Type de contrat">
          <Liste valeur={formulaire.typeContrat} valeurs={CONTRATS} changer={(v) => changer('typeContrat', v)} />
        </ChampFormulaire>
        <ChampFormulaire libelle="Date de début">
          <input type="date" value={formulaire.dateDebut} onChange={(e) => changer('dateDebut', e.target.value)} />
        </ChampFormulaire>
        <ChampFormulaire libelle="Date de fin">
          <input type="date" value={formulaire.dateFin} onChange={(e) => changer('dateFin', e.target.value)} />
        </ChampFormulaire>
      </div>
      <LigneStatut message={ecran.messageFiche} ton="erreur" role="alert" />
      <ActionsFormulaire
        valider={enEdition === null ? "Enregistrer l'employé" : 'Enregistrer les modifications'}
        annuler={enEdition === null ? undefined : ecran.reinitialiserFicheEmploye}
        libelleAnnuler="Annuler la modification"
        enregistrer={ecran.enregistrerEmploye}
      />
    </section>
  );
}

function RegistreDuPersonnel({ ecran }: { ecran: Ecran }) {
  const { employes } = ecran;
  return (
    <TableauRegistre
      classe="operationTablePanel"
      entete={<h2>Registre du personnel</h2>}
      colonnes={COLONNES_PERSONNEL}
      vide={employes.length === 0 && <p className="emptySentence">Aucun employé enregistré pour le moment.</p>}
      placeVide="sous"
    >
      <tbody>
        {employes.map((employe, rang) => (
          <tr key={rang}>
            <td>
              <strong>{enTexte(employe.matricule)}</strong>
            </td>
            <td>{enTexte(employe.nom)}</td>
            <td>{enTexte(employe.fonction)}</td>
            <td>{ouTiret(employe.affectation)}</td>
            <td>{ouTiret(employe.telephone)}</td>
            <td>{enTexte(employe.statut)}</td>
            <td>{ouTiret(employe.typeContrat)}</td>
            <td>{ouTiret(employe.dateDebut)}</td>
            <td>{ouTiret(employe.dateFin)}</td>
            <td>
              <ActionsLigne modifier={() => ecran.modifierEmploye(employe)} />
            </td>
          </tr>
        ))}
      </tbody>
    </TableauRegistre>
  );
}
