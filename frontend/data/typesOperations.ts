// The records of the operations registers, as they are stored: every field is the text the user
// typed or chose.

export interface SessionFormation {
  id: string;
  theme: string;
  formateur: string;
  lieu: string;
  dateDebut: string;
  dateFin: string;
  statut: string;
}

export interface ControleQualite {
  id: string;
  date: string;
  produitLot: string;
  /** "Conforme", "Non conforme" or "À vérifier". */
  resultat: string;
  observations: string;
}

export interface Livraison {
  date: string;
  reference: string;
  produit: string;
  quantite: string;
  origine: string;
  destination: string;
  transporteur: string;
  /** "Planifiée", "En cours", "Livrée" or "Annulée". */
  statut: string;
  observations: string;
  id: string;
}

export interface LotTransformation {
  date: string;
  reference: string;
  matiere: string;
  produitFini: string;
  /** As typed, e.g. "1 250,5": read with `nombreSouple`. */
  quantiteEntree: string;
  quantiteSortie: string;
  unite: string;
  atelier: string;
  responsable: string;
  /** "Planifiée", "En cours", "Terminée" or "Annulée". */
  statut: string;
  observations: string;
  id: string;
}

export interface Employe {
  matricule: string;
  nom: string;
  fonction: string;
  affectation: string;
  telephone: string;
  statut: string;
  typeContrat?: string;
  dateDebut?: string;
  dateFin?: string;
}

export interface Equipement {
  code: string;
  nom: string;
  categorie: string;
  etat: string;
  affectation: string;
}
