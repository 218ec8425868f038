import { failure, success, type Result } from '../data/resultat';
import { enTexte, estEnregistrement } from '../data/vue';
import type { Employe } from '../data/typesOperations';
import type { Fiche } from './registre.rules';

export type FormulaireFiche = Required<Employe>;

export const ficheVide: Readonly<FormulaireFiche> = Object.freeze({
  matricule: '',
  nom: '',
  fonction: '',
  affectation: '',
  telephone: '',
  statut: 'Actif',
  typeContrat: 'Saisonnier',
  dateDebut: '',
  dateFin: '',
});

const cleMatricule = (valeur: unknown) => enTexte(valeur).trim().toLowerCase();

/** Refuses the sheet form's first failed check; `nouvelle` when no sheet is being edited. */
export function verifierFiche(
  formulaire: FormulaireFiche,
  employes: readonly Fiche[],
  nouvelle: boolean,
): Result<void> {
  const { matricule, nom, fonction, dateDebut, dateFin } = formulaire;
  if (!matricule.trim() || !nom.trim() || !fonction.trim()) {
    return failure('Renseignez le matricule, le nom complet et la fonction.');
  }
  if (dateFin && (!dateDebut || dateDebut > dateFin)) {
    return failure('La date de fin doit être postérieure ou égale à la date de début.');
  }
  const cherche = cleMatricule(matricule);
  if (nouvelle && employes.some((employe) => cleMatricule(employe.matricule) === cherche)) {
    return failure('Ce matricule existe déjà. Utilisez le matricule officiel de cet autre employé.');
  }
  return success(undefined);
}

/** What the form sets on a sheet: everything but the staff number, texts trimmed. */
export function valeursFiche(formulaire: FormulaireFiche): Omit<Required<Employe>, 'matricule'> {
  return {
    nom: formulaire.nom.trim(),
    fonction: formulaire.fonction.trim(),
    affectation: formulaire.affectation.trim(),
    telephone: formulaire.telephone.trim(),
    statut: formulaire.statut,
    typeContrat: formulaire.typeContrat,
    dateDebut: formulaire.dateDebut,
    dateFin: formulaire.dateFin,
  };
}

export function nouvelleFiche(formulaire: FormulaireFiche): Required<Employe> {
  return { matricule: formulaire.matricule.trim(), ...valeursFiche(formulaire) };
}

/** The form opened on a stored sheet: its texts, "Saisonnier" and empty dates where it has none. */
export function formulaireDeFiche(employe: Fiche): FormulaireFiche {
  return {
    matricule: enTexte(employe.matricule),
    nom: enTexte(employe.nom),
    fonction: enTexte(employe.fonction),
    affectation: enTexte(employe.affectation),
    telephone: enTexte(employe.telephone),
    statut: enTexte(employe.statut),
    typeContrat: enTexte(employe.typeContrat) || 'Saisonnier',
    dateDebut: enTexte(employe.dateDebut),
    dateFin: enTexte(employe.dateFin),
  };
}

export interface FormulairePresence {
  /** The chosen sheet's staff number as the list shows it; empty while none is chosen. */
  matricule: string;
  date: string;
  statut: string;
  observation: string;
}

export const presenceVide: Readonly<FormulairePresence> = Object.freeze({
  matricule: '',
  date: '',
  statut: 'Présent',
  observation: '',
});

/** The sheet a choice of the attendance list names: its staff number as stored may be a number. */
export function ficheChoisie(employes: readonly Fiche[], choix: string): Fiche | undefined {
  return choix === '' ? undefined : employes.find((employe) => enTexte(employe.matricule) === choix);
}

/** Whether the log already holds a row for this staff number and day, both compared exactly. */
export function presenceExiste(journal: readonly unknown[], matricule: unknown, date: string): boolean {
  return journal.some((ligne) => estEnregistrement(ligne) && ligne.matricule === matricule && ligne.date === date);
}

export function nouvellePresence(code: string, matricule: unknown, formulaire: FormulairePresence) {
  return {
    code,
    matricule,
    date: formulaire.date,
    statut: formulaire.statut,
    observation: formulaire.observation.trim(),
  };
}

/** The name on the sheet whose staff number equals the row's exactly. */
export function nomEmploye(employes: readonly Fiche[], matricule: unknown): string {
  const employe = employes.find((fiche) => fiche.matricule === matricule);
  return employe ? enTexte(employe.nom) : 'Employé non retrouvé';
}

export function compteursPersonnel(employes: readonly Fiche[], presences: readonly Fiche[]) {
  const nombre = (statut: string) => employes.filter((employe) => employe.statut === statut).length;
  return {
    effectif: employes.length,
    actifs: nombre('Actif'),
    enConge: nombre('En congé'),
    presences: presences.length,
  };
}
