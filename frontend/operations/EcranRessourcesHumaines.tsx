import { useState, type ReactNode } from 'react';
import { enTexte } from '../data/vue';
import { CLES } from '../data/registres';
import { CONTRATS, STATUTS_EMPLOYE, STATUTS_PRESENCE } from '../data/typesOperations';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { TableauRegistre } from '../kit/TableauRegistre';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { cibleEdition, estFiche, ouTiret, type Fiche } from './registre.rules';
import {
  compteursPersonnel,
  ficheChoisie,
  ficheVide,
  formulaireDeFiche,
  nomEmploye,
  nouvellePresence,
  nouvelleFiche,
  presenceExiste,
  presenceVide,
  refusFiche,
  valeursFiche,
  type FormulaireFiche,
  type FormulairePresence,
} from './ressourcesHumaines.rules';
import { useRegistre } from '../kit/useRegistre';
import { useSuppressionEnLigne } from './useSuppressionEnLigne';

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
const COLONNES_PRESENCES = ['Date', 'Employé', 'Matricule', 'Statut', 'Observation', 'Action'];

/** The text fields of the sheet after its staff number, in their order. */
const CHAMPS_FICHE: { champ: keyof FormulaireFiche; libelle: string; indication: string; type?: 'tel' }[] = [
  { champ: 'nom', libelle: 'Nom complet *', indication: 'Nom et prénom(s)' },
  { champ: 'fonction', libelle: 'Fonction / Poste *', indication: 'Ex. Conducteur de tracteur' },
  { champ: 'affectation', libelle: 'Affectation', indication: 'Exploitation ou service' },
  { champ: 'telephone', libelle: 'Téléphone', indication: 'Numéro de téléphone', type: 'tel' },
];

/** One field of the two cards: its label above the control and, if any, a help line below it. */
function ChampFormulaire({ libelle, aide, children }: { libelle: string; aide?: string; children: ReactNode }) {
  const champ = (
    <label>
      {libelle}
      {children}
    </label>
  );
  if (aide === undefined) return champ;
  return (
    <div className="formField">
      {champ}
      <small>{aide}</small>
    </div>
  );
}

export function EcranRessourcesHumaines() {
  const personnel = useRegistre(CLES.employes, estFiche);
  const journal = useRegistre(CLES.presences, estFiche);
  const employes = personnel.liste;
  const presences = journal.liste;
  const [fiche, setFiche] = useState<FormulaireFiche>(ficheVide);
  const [enEdition, setEnEdition] = useState<Fiche | null>(null);
  const [messageFiche, setMessageFiche] = useState('');
  const [presence, setPresence] = useState<FormulairePresence>(presenceVide);
  const [messagePresence, setMessagePresence] = useState('');
  const suppression = useSuppressionEnLigne<number>({ libelle: 'Confirmer la suppression' });
  const compteurs = compteursPersonnel(employes, presences);

  const changerFiche = (champ: keyof FormulaireFiche) => (valeur: string) =>
    setFiche((courante) => ({ ...courante, [champ]: valeur }));
  const changerPresence = (champ: keyof FormulairePresence) => (valeur: string) =>
    setPresence((courante) => ({ ...courante, [champ]: valeur }));

  function reinitialiserFicheEmploye() {
    setFiche(ficheVide);
    setEnEdition(null);
    setMessageFiche('');
  }

  function enregistrerEmploye() {
    const refus = refusFiche(fiche, employes, enEdition === null);
    if (refus) return setMessageFiche(refus);
    const suivante =
      enEdition === null
        ? personnel.ajouter(nouvelleFiche(fiche))
        : personnel.remplacer(cibleEdition('matricule', enEdition), (employe) => ({
            ...employe,
            ...valeursFiche(fiche),
          }));
    const ecrit = personnel.ecrire(suivante, "Enregistrement impossible. Vérifiez l'espace de stockage disponible.");
    if (!ecrit.ok) return setMessageFiche(ecrit.error);
    reinitialiserFicheEmploye();
  }

  function modifierEmploye(employe: Fiche) {
    setFiche(formulaireDeFiche(employe));
    setEnEdition(employe);
    setMessageFiche('');
  }

  function enregistrerPresence() {
    const choisie = ficheChoisie(employes, presence.matricule);
    if (!choisie || !presence.date) return setMessagePresence('Sélectionnez un employé et une date.');
    const ligne = nouvellePresence(crypto.randomUUID(), choisie.matricule, presence);
    const relu = journal.relire();
    if (!relu.ok) return setMessagePresence(relu.error);
    if (presenceExiste(relu.value, ligne.matricule, ligne.date)) {
      return setMessagePresence('Une présence existe déjà pour cet employé à cette date.');
    }
    const ecrit = journal.ecrire([...relu.value, ligne], "Impossible d'enregistrer la présence.");
    if (!ecrit.ok) return setMessagePresence(ecrit.error);
    setPresence((courante) => ({ ...courante, observation: '' }));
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
              value={fiche.matricule}
              onChange={(e) => changerFiche('matricule')(e.target.value)}
            />
          </ChampFormulaire>
          {CHAMPS_FICHE.map(({ champ, libelle, indication, type }) => (
            <ChampFormulaire key={champ} libelle={libelle}>
              <input
                type={type}
                placeholder={indication}
                value={fiche[champ]}
                onChange={(e) => changerFiche(champ)(e.target.value)}
              />
            </ChampFormulaire>
          ))}
          <ChampFormulaire libelle="Statut">
            <Liste valeur={fiche.statut} valeurs={STATUTS_EMPLOYE} changer={changerFiche('statut')} />
          </ChampFormulaire>
          <ChampFormulaire libelle="Type de contrat">
            <Liste valeur={fiche.typeContrat} valeurs={CONTRATS} changer={changerFiche('typeContrat')} />
          </ChampFormulaire>
          <ChampFormulaire libelle="Date de début">
            <input type="date" value={fiche.dateDebut} onChange={(e) => changerFiche('dateDebut')(e.target.value)} />
          </ChampFormulaire>
          <ChampFormulaire libelle="Date de fin">
            <input type="date" value={fiche.dateFin} onChange={(e) => changerFiche('dateFin')(e.target.value)} />
          </ChampFormulaire>
        </div>
        <LigneStatut message={messageFiche} ton="erreur" role="alert" />
        <ActionsFormulaire
          nouveau="Enregistrer l'employé"
          enEdition={enEdition !== null}
          annuler={reinitialiserFicheEmploye}
          enregistrer={enregistrerEmploye}
        />
      </section>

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
                <ActionsLigne modifier={() => modifierEmploye(employe)} />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>

      <section className="panel">
        <h2>Suivi des présences</h2>
        <div className="formGrid">
          <ChampFormulaire libelle="Employé">
            <select value={presence.matricule} onChange={(e) => changerPresence('matricule')(e.target.value)}>
              <option value="">Choisir un employé</option>
              {employes.map((employe, rang) => (
                <option key={rang} value={enTexte(employe.matricule)}>
                  {`${enTexte(employe.nom)} — ${enTexte(employe.matricule)}`}
                </option>
              ))}
            </select>
          </ChampFormulaire>
          <ChampFormulaire libelle="Date">
            <input type="date" value={presence.date} onChange={(e) => changerPresence('date')(e.target.value)} />
          </ChampFormulaire>
          <ChampFormulaire libelle="Présence">
            <Liste valeur={presence.statut} valeurs={STATUTS_PRESENCE} changer={changerPresence('statut')} />
          </ChampFormulaire>
          <ChampFormulaire libelle="Observation">
            <input
              placeholder="Facultatif"
              value={presence.observation}
              onChange={(e) => changerPresence('observation')(e.target.value)}
            />
          </ChampFormulaire>
        </div>
        <LigneStatut message={messagePresence} ton="erreur" role="alert" />
        <div className="formActions">
          <button type="button" onClick={enregistrerPresence}>
            Enregistrer la présence
          </button>
        </div>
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
                  confirmation={suppression.pour(rang, () => supprimerPresence(ligne.code))}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>
    </section>
  );
}
