// The write-ahead journal of a payment: the payment and its income entry are stored together
// first, then each register, then the journal is removed. A pending journal is replayed by the
// payment and finance loaders before they read.
import { CLES } from '../data/registres';
import { champ } from '../data/champs';
import { journalEnAttente, reprendreJournal, type DefinitionJournal } from '../data/journal';
import { failure, success, type Result } from '../data/resultat';
import { lireRegistre, lireTexte, type Lecture } from '../data/storage';
import type { OperationFinanciere } from '../data/types';
import type { Encaissement, JournalEncaissement } from '../data/typesCommerciaux';

export const ERREUR_JOURNAL_ENCAISSEMENT = "Journal d'encaissement invalide : intervention requise";
export const ERREUR_REGISTRE_REPRISE = 'Registre invalide : reprise interrompue';
export const ERREUR_JOURNAL_ENCAISSEMENT_ILLISIBLE = "Journal d'encaissement illisible : intervention requise";

export class ErreurEncaissement extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ErreurEncaissement';
  }
}

function idNonVide(objet: unknown): boolean {
  const id = champ(objet, 'id');
  return id !== undefined && id !== null && id !== '';
}

function valider(journal: unknown): Result<JournalEncaissement> {
  const paiement = champ(journal, 'paiement');
  const operation = champ(journal, 'operation');
  if (!idNonVide(paiement) || !idNonVide(operation) || champ(paiement, 'financeId') !== champ(operation, 'id')) {
    return failure(ERREUR_JOURNAL_ENCAISSEMENT);
  }
  // Both records are objects with their ids checked above; every other field is kept as stored.
  return success(journal as JournalEncaissement);
}

/** Both records are matched by `id`; every stored entry is kept as it was. */
export const journalEncaissement: DefinitionJournal<JournalEncaissement> = {
  cle: CLES.journalEncaissement,
  illisible: ERREUR_JOURNAL_ENCAISSEMENT_ILLISIBLE,
  valider,
  ecritures: [
    {
      cle: CLES.encaissements,
      illisible: ERREUR_REGISTRE_REPRISE,
      element: (journal) => journal.paiement,
      estPresent: (stocke, journal) => champ(stocke, 'id') === journal.paiement.id,
    },
    {
      cle: CLES.finances,
      illisible: ERREUR_REGISTRE_REPRISE,
      element: (journal) => journal.operation,
      estPresent: (stocke, journal) => champ(stocke, 'id') === journal.operation.id,
    },
  ],
  erreur: (message) => new ErreurEncaissement(message),
};

/** True while a payment has not completed: no other payment may start. */
export const journalEncaissementEnAttente = (): boolean => journalEnAttente(journalEncaissement);

/**
 * The income entry of the payment whose journal waits for its replay, if any. It already holds
 * its finance code: an entry made meanwhile is numbered after it, so the replay never gives the
 * register two entries of one code.
 */
export function operationEnAttente(): { code?: unknown }[] {
  const texte = lireTexte(CLES.journalEncaissement);
  if (texte === null || texte === '') return [];
  try {
    const operation: unknown = champ(JSON.parse(texte), 'operation');
    return typeof operation === 'object' && operation !== null ? [operation] : [];
  } catch {
    return [];
  }
}

/**
 * Completes an interrupted payment without ever adding an entry twice. Throws, with the journal
 * left in place, on an invalid journal, an unreadable register or a refused write.
 */
export const reprendreJournalEncaissement = (): void => reprendreJournal(journalEncaissement);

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
