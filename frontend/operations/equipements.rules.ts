import { enTexte } from '../data/vue';
import { codeSuivantApresPrefixe } from '../data/codes';
import type { Equipement, Maintenance } from '../data/typesOperations';
import type { Teinte } from '../kit/Badge';
import type { Fiche } from './registre.rules';

export type FormulaireEquipement = Omit<Equipement, 'code'>;

export const equipementVide: Readonly<FormulaireEquipement> = Object.freeze({
  nom: '',
  categorie: '',
  etat: 'Disponible',
  affectation: '',
});

/** Name and category are required; blanks alone are refused without a word. */
export function equipementComplet(formulaire: FormulaireEquipement): boolean {
  return formulaire.nom.trim() !== '' && formulaire.categorie.trim() !== '';
}

/** What the form sets on an equipment record, texts trimmed. */
export function valeursEquipement(formulaire: FormulaireEquipement): FormulaireEquipement {
  return {
    nom: formulaire.nom.trim(),
    categorie: formulaire.categorie.trim(),
    etat: formulaire.etat,
    affectation: formulaire.affectation.trim(),
  };
}

/** A new record with the next "EQP-" code over the screen's list. */
export function nouvelEquipement(formulaire: FormulaireEquipement, equipements: readonly Fiche[]): Fiche {
  return { code: codeSuivantApresPrefixe('EQP', equipements), ...valeursEquipement(formulaire) } satisfies Equipement;
}

export function formulaireDeEquipement(equipement: Fiche): FormulaireEquipement {
  return {
    nom: enTexte(equipement.nom),
    categorie: enTexte(equipement.categorie),
    etat: enTexte(equipement.etat),
    affectation: enTexte(equipement.affectation),
  };
}

/**
 * The rows shown: the state filter ("Tous" keeps every state), and the search text, lower-cased
 * and not trimmed, within code, name, category and posting joined by single spaces.
 */
export function equipementsFiltres(equipements: readonly Fiche[], recherche: string, filtre: string): Fiche[] {
  const cherche = recherche.toLowerCase();
  return equipements.filter((equipement) => {
    if (filtre !== 'Tous' && equipement.etat !== filtre) return false;
    const { code, nom, categorie, affectation } = equipement;
    return [code, nom, categorie, affectation].map(enTexte).join(' ').toLowerCase().includes(cherche);
  });
}

export function couleurEtat(etat: unknown): Teinte {
  switch (etat) {
    case 'Disponible':
      return 'vert';
    case 'En service':
      return 'bleu';
    case 'En panne':
      return 'rouge';
    default:
      return 'gris';
  }
}

export function compteursParc(equipements: readonly Fiche[], maintenances: readonly Fiche[]) {
  const nombre = (etat: string) => equipements.filter((equipement) => equipement.etat === etat).length;
  return {
    total: equipements.length,
    disponibles: nombre('Disponible'),
    enService: nombre('En service'),
    enPanne: nombre('En panne'),
    maintenancesOuvertes: maintenances.filter((maintenance) => maintenance.statut !== 'Terminée').length,
  };
}

export interface FormulaireMaintenance {
  /** The chosen equipment's code as the list shows it; empty while none is chosen. */
  equipementCode: string;
  date: string;
  description: string;
  statut: string;
}

export const maintenanceVide: Readonly<FormulaireMaintenance> = Object.freeze({
  equipementCode: '',
  date: '',
  description: '',
  statut: 'Prévue',
});

/** The equipment a choice of the maintenance list names (its stored code may be a number). */
export function equipementChoisi(equipements: readonly Fiche[], choix: string): Fiche | undefined {
  return choix === '' ? undefined : equipements.find((equipement) => enTexte(equipement.code) === choix);
}

/** A new record with the next "MNT-" code over the screen's list, naming the equipment's code as stored. */
export function nouvelleMaintenance(
  formulaire: FormulaireMaintenance,
  equipementCode: unknown,
  maintenances: readonly Fiche[],
): Omit<Maintenance, 'equipementCode'> & { equipementCode: unknown } {
  return {
    code: codeSuivantApresPrefixe('MNT', maintenances),
    equipementCode,
    date: formulaire.date,
    description: formulaire.description.trim(),
    statut: formulaire.statut,
  };
}

/** The name of the equipment whose code equals the record's, else the code itself. */
export function nomEquipement(equipements: readonly Fiche[], code: unknown): string {
  const equipement = equipements.find((fiche) => fiche.code === code);
  return equipement ? enTexte(equipement.nom) : enTexte(code);
}

export function teinteMaintenance(statut: unknown): Teinte {
  if (statut === 'Terminée') return 'vert';
  return statut === 'En cours' ? 'bleu' : 'gris';
}
