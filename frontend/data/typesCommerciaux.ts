// The records of sales, payments and tax settings, as they are stored.
import type { OperationFinanciere } from './types';

export interface Client {
  id: string;
  code: string;
  nom: string;
  telephone: string;
  adresse: string;
  observations: string;
  createdAt: string;
}

export interface Taxe {
  id: string;
  nom: string;
  taux: number;
}

export interface ParametresFiscaux {
  pays: string;
  identifiantFiscal: string;
  taxes: Taxe[];
}

export interface TaxeAppliquee {
  nom: string;
  taux: number;
  montant: number;
}

export interface VentilationFiscale {
  pays: string;
  identifiantFiscal: string;
  ht: number;
  taxes: TaxeAppliquee[];
  ttc: number;
}

export interface Vente {
  id: string;
  code: string;
  date: string;
  client: string;
  stockId: string;
  stockCode: string;
  produit: string;
  quantite: number;
  unite: string;
  prixUnitaire: number;
  total: number;
  paiement: string;
  createdAt: string;
  /** Absent on historical sales recorded before tax breakdowns existed. */
  fiscal?: VentilationFiscale;
}

export interface Encaissement {
  id: string;
  code: string;
  venteId: string;
  venteCode: string;
  montant: number;
  mode: string;
  date: string;
  createdAt: string;
  financeId: string;
  financeCode: string;
}

export interface JournalEncaissement {
  paiement: Encaissement;
  operation: OperationFinanciere;
}
