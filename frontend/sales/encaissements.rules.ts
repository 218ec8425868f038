// Rules of payments: what a sale has received, its state, and the records a payment writes.
// Plain functions, no React, storage or clock.
import { champ } from '../data/champs';
import type { OperationFinanciere } from '../data/types';
import type { Encaissement, Vente } from '../data/typesCommerciaux';
import { failure, success, type Result } from '../data/resultat';

export const MODES_ENCAISSEMENT = ['Espèces', 'Mobile Money', 'Virement', 'Autre'] as const;

export type EtatPaiement = 'À confirmer' | 'Partiellement payée' | 'Soldée';

/** A sale's total as a number; one stored otherwise can be neither counted nor paid. */
export function totalDe(vente: unknown): number {
  const total = champ(vente, 'total');
  return typeof total === 'number' && Number.isFinite(total) ? total : Number.NaN;
}

/** What the payments in the list have received for the sale. */
export function montantEncaisse(encaissements: readonly Encaissement[], venteId: unknown): number {
  return encaissements.reduce(
    (somme, paiement) => (paiement.venteId === venteId ? somme + paiement.montant : somme),
    0,
  );
}

/** The balance still owed, never below 0. */
export function resteAPayer(vente: unknown, paye: number): number {
  const total = totalDe(vente);
  return Number.isFinite(total) ? Math.max(0, total - paye) : 0;
}

export function etatPaiement(vente: unknown, paye: number): EtatPaiement {
  if (paye === 0) return 'À confirmer';
  return paye >= totalDe(vente) ? 'Soldée' : 'Partiellement payée';
}

/** A sale takes a further payment only while what it received is below its total. */
export function peutEncaisser(vente: unknown, paye: number): boolean {
  return paye < totalDe(vente);
}

/**
 * A calendar day written YYYY-MM-DD. The days of each month are checked here: some engines read
 * "2025-02-30" as 2 March rather than refusing it.
 */
export function estDateCalendaire(date: string): boolean {
  const morceaux = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  if (!morceaux) return false;
  const [annee, mois, jour] = morceaux.slice(1).map(Number);
  const bissextile = (annee % 4 === 0 && annee % 100 !== 0) || annee % 400 === 0;
  const jours = [31, bissextile ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][mois - 1];
  return jours !== undefined && jour >= 1 && jour <= jours && !Number.isNaN(new Date(`${date}T12:00:00`).getTime());
}

export interface SaisieEncaissement {
  montant: number;
  mode: string;
  date: string;
}

/**
 * Checks an amount and a date against the payments as stored: the amount must be a
 * whole number of francs from 1 to the balance.
 */
export function verifierEncaissement(
  saisie: SaisieEncaissement,
  vente: Vente,
  encaissements: readonly Encaissement[],
): Result<void> {
  const solde = totalDe(vente) - montantEncaisse(encaissements, vente.id);
  const montant = Number(saisie.montant);
  if (!Number.isSafeInteger(montant) || montant <= 0 || !Number.isSafeInteger(solde) || montant > solde) {
    return failure('Montant refusé : vérifiez le solde restant');
  }
  if (!estDateCalendaire(saisie.date)) return failure('Date de paiement invalide');
  return success(undefined);
}

/** The payment and its protected income entry, each field in its stored order. */
export function preparerEncaissement(
  saisie: SaisieEncaissement,
  vente: Vente,
  codes: { recu: string; finance: string },
  ids: { paiement: string; operation: string },
  maintenant: Date,
): { paiement: Encaissement; operation: OperationFinanciere } {
  const createdAt = maintenant.toISOString();
  const montant = Number(saisie.montant);
  const paiement: Encaissement = {
    id: ids.paiement,
    code: codes.recu,
    venteId: vente.id,
    venteCode: vente.code,
    montant,
    mode: saisie.mode,
    date: saisie.date,
    createdAt,
    financeId: ids.operation,
    financeCode: codes.finance,
  };
  const operation: OperationFinanciere = {
    id: ids.operation,
    code: codes.finance,
    type: 'Recette',
    dateOperation: saisie.date,
    libelle: `Encaissement ${codes.recu} · ${vente.code} · ${vente.client}`,
    categorie: 'Vente',
    montant,
    modePaiement: saisie.mode,
    observations: `Versement confirmé ${codes.recu} pour ${vente.code} — écriture protégée`,
    createdAt,
  };
  return { paiement, operation };
}

/**
 * The balance a receipt prints: the sale's total less this payment and those confirmed strictly
 * before it, whatever order the list is in.
 */
export function soldeApresVersement(
  paiement: Encaissement,
  vente: Vente,
  encaissements: readonly Encaissement[],
): number {
  const recu = encaissements
    .filter((autre) => autre.venteId === vente.id && (autre.id === paiement.id || autre.createdAt < paiement.createdAt))
    .reduce((somme, autre) => somme + autre.montant, 0);
  return resteAPayer(vente, recu);
}
