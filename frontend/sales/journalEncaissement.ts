// The write-ahead journal of a payment: the payment and its income entry are stored together
// first, then each register, then the journal is removed. A pending journal is replayed by the
// payment and finance loaders before they read.
import { CLES } from '../data/cles';
import {
  ecrireRegistre,
  lireRegistre,
  lireRegistrePourEcriture,
  lireTexte,
  supprimerCle,
  type Lecture,
} from '../data/storage';
import type { OperationFinanciere } from '../data/types';
import type { Encaissement } from '../data/typesCommerciaux';

export const ERREUR_JOURNAL_ENCAISSEMENT = "Journal d'encaissement invalide : intervention requise";
export const ERREUR_REGISTRE_REPRISE = 'Registre invalide : reprise interrompue';
export const ERREUR_JOURNAL_ENCAISSEMENT_ILLISIBLE = "Journal d'encaissement illisible : intervention requise";

export class ErreurEncaissement extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ErreurEncaissement';
  }
}

function champ(objet: unknown, nom: string): unknown {
  return typeof objet === 'object' && objet !== null ? (Reflect.get(objet, nom) as unknown) : undefined;
}

function idNonVide(objet: unknown): boolean {
  const id = champ(objet, 'id');
  return id !== undefined && id !== null && id !== '';
}

function lireTableau(cle: string): unknown[] {
  const lu = lireRegistrePourEcriture<unknown>(cle);
  if (!lu.ok) throw new ErreurEncaissement(ERREUR_REGISTRE_REPRISE);
  return lu.value;
}

function ecrire(cle: string, liste: readonly unknown[]): void {
  const ecrit = ecrireRegistre(cle, liste);
  if (!ecrit.ok) throw new ErreurEncaissement(ecrit.error);
}

/** True while a payment has not completed: no other payment may start. */
export function journalEncaissementEnAttente(): boolean {
  const texte = lireTexte(CLES.journalEncaissement);
  return texte !== null && texte !== '';
}

/**
 * Completes an interrupted payment without ever adding an entry twice; every stored entry is kept
 * as it was. Throws, with the journal left in place, on an invalid journal, an unreadable
 * register or a refused write.
 */
export function reprendreJournalEncaissement(): void {
  const texte = lireTexte(CLES.journalEncaissement);
  if (texte === null || texte === '') return;
  let journal: unknown;
  try {
    journal = JSON.parse(texte);
  } catch {
    throw new ErreurEncaissement(ERREUR_JOURNAL_ENCAISSEMENT_ILLISIBLE);
  }
  const paiement = champ(journal, 'paiement');
  const operation = champ(journal, 'operation');
  if (!idNonVide(paiement) || !idNonVide(operation) || champ(paiement, 'financeId') !== champ(operation, 'id')) {
    throw new ErreurEncaissement(ERREUR_JOURNAL_ENCAISSEMENT);
  }
  const paiements = lireTableau(CLES.encaissements);
  const operations = lireTableau(CLES.finances);
  const idPaiement = champ(paiement, 'id');
  const idOperation = champ(operation, 'id');
  if (!paiements.some((element) => champ(element, 'id') === idPaiement)) {
    ecrire(CLES.encaissements, [paiement, ...paiements]);
  }
  if (!operations.some((element) => champ(element, 'id') === idOperation)) {
    ecrire(CLES.finances, [operation, ...operations]);
  }
  const retire = supprimerCle(CLES.journalEncaissement);
  if (!retire.ok) throw new ErreurEncaissement(retire.error);
}

/** Only payments that can be counted: text ids and a whole amount above 0. */
export function estEncaissementValide(valeur: unknown): valeur is Encaissement {
  const montant = champ(valeur, 'montant');
  return (
    typeof champ(valeur, 'id') === 'string' &&
    typeof champ(valeur, 'venteId') === 'string' &&
    typeof champ(valeur, 'financeId') === 'string' &&
    typeof montant === 'number' &&
    Number.isSafeInteger(montant) &&
    montant > 0
  );
}

/**
 * The payments that can be counted, after a pending journal is replayed. Never throws: a replay
 * that fails gives an empty list flagged unreadable, and the journal stays pending.
 */
export function lireEncaissementsAvecEtat(): Lecture<Encaissement> {
  try {
    reprendreJournalEncaissement();
  } catch {
    return { liste: [], illisible: true };
  }
  const lecture = lireRegistre<unknown>(CLES.encaissements);
  return { liste: lecture.liste.filter(estEncaissementValide), illisible: lecture.illisible };
}

export const lireEncaissements = (): Encaissement[] => lireEncaissementsAvecEtat().liste;

/**
 * The finance register, after a pending payment journal is replayed. A replay that fails makes
 * the register count as unreadable, so no caller writes an empty list over the stored entries.
 */
export function lireOperationsFinancieres(): Lecture<OperationFinanciere> {
  try {
    reprendreJournalEncaissement();
  } catch {
    return { liste: [], illisible: true };
  }
  return lireRegistre<OperationFinanciere>(CLES.finances);
}
