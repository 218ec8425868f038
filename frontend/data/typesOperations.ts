// The records of the operations registers (trainings, quality checks, deliveries, processing
// lots, staff and attendance, equipment and maintenance), as they are stored: fields in their
// stored order, every field a text. Enumerated fields hold the words shown to the user.

export const STATUTS_FORMATION = ['Planifiée', 'En cours', 'Terminée'] as const;

export interface SessionFormation {
  id: string;
  theme: string;
  formateur: string;
  lieu: string;
  dateDebut: string;
  dateFin: string;
  /** One of `STATUTS_FORMATION`. */
  statut: string;
}

/** In the order of the form's list. */
export const RESULTATS_CONTROLE = ['À vérifier', 'Conforme', 'Non conforme'] as const;

export interface ControleQualite {
  id: string;
  date: string;
  produitLot: string;
  /** One of `RESULTATS_CONTROLE`. */
  resultat: string;
  observations: string;
}

export const STATUTS_LIVRAISON = ['Planifiée', 'En cours', 'Livrée', 'Annulée'] as const;

export interface Livraison {
  date: string;
  reference: string;
  produit: string;
  /** Quantity and unit as free text ("2 500 kg"). */
  quantite: string;
  origine: string;
  destination: string;
  transporteur: string;
  /** One of `STATUTS_LIVRAISON`. */
  statut: string;
  observations: string;
  id: string;
}

export const UNITES_LOT = ['kg', 'tonnes', 'litres', 'unités', 'sacs'] as const;
export const STATUTS_LOT = ['Planifiée', 'En cours', 'Terminée', 'Annulée'] as const;

export interface LotTransformation {
  date: string;
  reference: string;
  matiere: string;
  produitFini: string;
  /** Quantities as typed ("1 250,5"), read by the lenient number rule where an empty text is 0. */
  quantiteEntree: string;
  quantiteSortie: string;
  /** One of `UNITES_LOT`, the unit of both quantities. */
  unite: string;
  atelier: string;
  responsable: string;
  /** One of `STATUTS_LOT`. */
  statut: string;
  observations: string;
  id: string;
}

export const STATUTS_EMPLOYE = ['Actif', 'En congé', 'Inactif'] as const;
export const CONTRATS = ['CDI', 'CDD', 'Saisonnier', 'Journalier'] as const;

/** One staff sheet, keyed by the official staff number typed by the user. */
export interface Employe {
  matricule: string;
  nom: string;
  fonction: string;
  affectation: string;
  telephone: string;
  /** One of `STATUTS_EMPLOYE`. */
  statut: string;
  /** One of `CONTRATS`; older sheets have none, nor dates. */
  typeContrat?: string;
  dateDebut?: string;
  dateFin?: string;
}

export const STATUTS_PRESENCE = ['Présent', 'Absent', 'Congé'] as const;

/** One attendance row: at most one per staff number and day. */
export interface Presence {
  /** A random UUID, by which the row is deleted. */
  code: string;
  matricule: string;
  date: string;
  /** One of `STATUTS_PRESENCE`. */
  statut: string;
  observation: string;
}

export const ETATS_EQUIPEMENT = ['Disponible', 'En service', 'En panne', 'Hors service'] as const;

export interface Equipement {
  /** "EQP-" and its number, never changed. */
  code: string;
  nom: string;
  categorie: string;
  /** One of `ETATS_EQUIPEMENT`. */
  etat: string;
  affectation: string;
}

export const STATUTS_MAINTENANCE = ['Prévue', 'En cours', 'Terminée'] as const;

/** One maintenance intervention, never edited. */
export interface Maintenance {
  /** "MNT-" and its number. */
  code: string;
  equipementCode: string;
  date: string;
  description: string;
  /** One of `STATUTS_MAINTENANCE`. */
  statut: string;
}
