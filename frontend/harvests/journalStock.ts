// The postings that tie a harvest to the stock lot it became, and the journal that makes the
// three-register entry into stock recoverable: stored first, removed last, replayed at start-up.
import { champ } from '../data/champs';
import { journalEnAttente, reprendreJournal, type DefinitionJournal } from '../data/journal';
import { CLES } from '../data/registres';
import { failure, success, type Result } from '../data/resultat';
import { lireRegistrePourEcriture, lireTexte, lireTexteOuEchec } from '../data/storage';
import type { EntreeStockRecolte, JournalEntreeStock } from '../data/types';

export const ERREUR_ENTREES_ILLISIBLES = 'Registre des entrées récoltes illisible : ne pas poursuivre';
export const ERREUR_JOURNAL_INVALIDE = 'Journal récolte invalide';
export const ERREUR_JOURNAL_ILLISIBLE = 'Journal récolte illisible : intervention requise';
export const ERREUR_CONFLIT = "Conflit d'entrée en stock";
export const ERREUR_STOCKS_ILLISIBLES = 'Registre des stocks illisible : ne pas poursuivre';
export const ERREUR_MOUVEMENTS_ILLISIBLES = 'Registre des mouvements de stock illisible : ne pas poursuivre';

/** Raised by the posting loader and the replay; its message is shown to the user as it stands. */
export class ErreurEntreeStock extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ErreurEntreeStock';
  }
}

/**
 * The posting register, newest first. A storage read that fails, or text that is not JSON, throws
 * and so stops the start-up: read as empty it would unlock every harvest already in stock. Any JSON value other than an
 * array reads as an empty list, and is still never written over (`lireEntreesStockPourEcriture`).
 */
export function lireEntreesStock(): EntreeStockRecolte[] {
  const lu = lireTexteOuEchec(CLES.entreesStock);
  if (!lu.ok) throw new ErreurEntreeStock(ERREUR_ENTREES_ILLISIBLES);
  if (lu.value === null || lu.value === '') return [];
  let valeur: unknown;
  try {
    valeur = JSON.parse(lu.value);
  } catch {
    throw new ErreurEntreeStock(ERREUR_ENTREES_ILLISIBLES);
  }
  return Array.isArray(valeur) ? (valeur as EntreeStockRecolte[]) : [];
}

/** The posting register before a posting is added to it: anything but a JSON array is refused. */
export function lireEntreesStockPourEcriture(): Result<EntreeStockRecolte[]> {
  const lu = lireRegistrePourEcriture<EntreeStockRecolte>(CLES.entreesStock);
  return lu.ok ? lu : failure(ERREUR_ENTREES_ILLISIBLES);
}

function texteNonVide(valeur: unknown): valeur is string {
  return typeof valeur === 'string' && valeur !== '';
}

function estJournalValide(journal: unknown): journal is JournalEntreeStock {
  const posting = champ(journal, 'posting');
  const stock = champ(journal, 'stock');
  const movement = champ(journal, 'movement');
  return (
    texteNonVide(champ(posting, 'recolteId')) &&
    texteNonVide(champ(movement, 'id')) &&
    texteNonVide(champ(stock, 'id')) &&
    champ(posting, 'movementId') === champ(movement, 'id') &&
    champ(posting, 'stockId') === champ(stock, 'id')
  );
}

/** Lots and movements are matched by `id`, postings by `recolteId`. */
export const journalEntreeStock: DefinitionJournal<JournalEntreeStock> = {
  cle: CLES.journalStock,
  illisible: ERREUR_JOURNAL_ILLISIBLE,
  valider: (valeur) => (estJournalValide(valeur) ? success(valeur) : failure(ERREUR_JOURNAL_INVALIDE)),
  ecritures: [
    {
      cle: CLES.stocks,
      illisible: ERREUR_STOCKS_ILLISIBLES,
      element: (journal) => journal.stock,
      estPresent: (stocke, journal) => champ(stocke, 'id') === journal.stock.id,
    },
    {
      cle: CLES.mouvements,
      illisible: ERREUR_MOUVEMENTS_ILLISIBLES,
      element: (journal) => journal.movement,
      estPresent: (stocke, journal) => champ(stocke, 'id') === journal.movement.id,
    },
    {
      cle: CLES.entreesStock,
      illisible: ERREUR_ENTREES_ILLISIBLES,
      element: (journal) => journal.posting,
      estPresent: (stocke, journal) => champ(stocke, 'recolteId') === journal.posting.recolteId,
    },
  ],
  // The harvest is already in stock through another movement: adding this lot would count it twice.
  conflit: (journal, [, , entrees]) => {
    const existante = entrees.find((entree) => champ(entree, 'recolteId') === journal.posting.recolteId);
    return existante && champ(existante, 'movementId') !== journal.posting.movementId
      ? failure(ERREUR_CONFLIT)
      : success(undefined);
  },
  erreur: (message) => new ErreurEntreeStock(message),
};

/** True while an entry into stock has not completed: no other entry may start. */
export const journalStockEnAttente = (): boolean => journalEnAttente(journalEntreeStock);

/**
 * The harvest whose entry into stock waits for its replay, if any: until the next start it may be
 * neither edited nor deleted, since the replay will add its lot and its posting.
 */
export function recolteEnAttente(): string | null {
  const texte = lireTexte(CLES.journalStock);
  if (texte === null || texte === '') return null;
  try {
    const recolteId = champ(champ(JSON.parse(texte), 'posting'), 'recolteId');
    return typeof recolteId === 'string' ? recolteId : null;
  } catch {
    return null;
  }
}

/**
 * Completes an interrupted entry into stock. The journal stays in place on any error, so the next
 * start meets it again.
 */
export const reprendreJournalEntreeStock = (): void => reprendreJournal(journalEntreeStock);
