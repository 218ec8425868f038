// The records of the core registers, as they are stored.

export interface Structure {
  nom: string;
  type: string;
  region: string;
  commune: string;
  responsable: string;
}

/** One person of the administrative register; fields in their stored order. */
export interface Utilisateur {
  nom: string;
  prenom: string;
  identifiant: string;
  fonction: string;
  structure: string;
  role: string;
  id: string;
  statut: string;
  createdAt: string;
}

export interface Producteur {
  id: string;
  code: string;
  createdAt: string;
  nom: string;
  prenom: string;
  sexe: string;
  categorieAge: string;
  telephone: string;
  region: string;
  commune: string;
  village: string;
  production: string;
  statut: string;
}

export interface Exploitation {
  id: string;
  code: string;
  createdAt: string;
  nom: string;
  producteurId: string;
  type: string;
  region: string;
  departement: string;
  commune: string;
  village: string;
  superficie: number;
  orientation: string;
  statut: string;
}

export interface Parcelle {
  id: string;
  code: string;
  createdAt: string;
  updatedAt: string;
  nom: string;
  exploitationId: string;
  superficie: number;
  region: string;
  commune: string;
  village: string;
  latitude: string;
  longitude: string;
  statut: string;
  observations: string;
}

export interface CultureEnregistree {
  id: string;
  code: string;
  createdAt: string;
  updatedAt: string;
  culture: string;
  parcelle: string;
  parcelleId?: string;
  campagne: string;
  superficie: number;
  dateSemis: string;
  variete: string;
  statut: string;
  observations: string;
}

export interface Recolte {
  id: string;
  code: string;
  createdAt: string;
  producteurId: string;
  exploitationId: string;
  culture: string;
  parcelleId: string;
  cultureId: string;
  dateRecolte: string;
  quantite: number;
  unite: string;
  prixVente: number;
  observations: string;
}

export interface EntreeStockRecolte {
  recolteId: string;
  recolteCode: string;
  stockId: string;
  stockCode: string;
  movementId: string;
  quantity: number;
  unite: string;
  createdAt: string;
}

export interface ArticleStock {
  id: string;
  code: string;
  createdAt: string;
  produit: string;
  categorie: string;
  quantite: number;
  unite: string;
  emplacement: string;
  seuilAlerte: number;
  observations: string;
}

export interface MouvementStock {
  id: string;
  stockId: string;
  stockCode: string;
  produit: string;
  type: string;
  quantite: number;
  avant: number;
  apres: number;
  motif: string;
  createdAt: string;
}

export interface JournalEntreeStock {
  posting: EntreeStockRecolte;
  stock: ArticleStock;
  movement: MouvementStock;
}

export interface OperationFinanciere {
  id: string;
  code: string;
  createdAt: string;
  type: string;
  dateOperation: string;
  libelle: string;
  categorie: string;
  montant: number;
  modePaiement: string;
  observations: string;
}

/** An imported parcel outline, tied to its parcel by `code` alone. */
export interface ContourParcelle {
  code: string;
  name: string;
  /** Closed list of [longitude, latitude] pairs, the last equal to the first. */
  ring: [number, number][];
  source: string;
}
