// The postings that tie a harvest to the stock lot it became, and the journal that makes the
// three-key entry into stock recoverable: written first, removed last, replayed at start-up.
import { CLES } from '../data/cles';
import { ecrireRegistre, lireRegistrePourEcriture, lireTexte, supprimerCle } from '../data/storage';
import type { ArticleStock, EntreeStockRecolte, JournalEntreeStock, MouvementStock } from '../data/types';

export type { EntreeStockRecolte, JournalEntreeStock } from '../data/types';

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

function lireTableauPourEcriture<T>(cle: string, erreur: string): T[] {
  const lu = lireRegistrePourEcriture<T>(cle);
  if (!lu.ok) throw new ErreurEntreeStock(erreur);
  return lu.value;
}

/**
 * The posting register, newest first. Any stored value other than a JSON array is unreadable and
 * throws: read as empty it would unlock every harvest already in stock.
 */
export function lireEntreesStock(): EntreeStockRecolte[] {
  return lireTableauPourEcriture<EntreeStockRecolte>(CLES.entreesStock, ERREUR_ENTREES_ILLISIBLES);
}

/** The stock and movement registers as stored, for a writer; throws when either is unreadable. */
export function lireStocksPourEcriture(): { articles: ArticleStock[]; mouvements: MouvementStock[] } {
  return {
    articles: lireTableauPourEcriture<ArticleStock>(CLES.stocks, ERREUR_STOCKS_ILLISIBLES),
    mouvements: lireTableauPourEcriture<MouvementStock>(CLES.mouvements, ERREUR_MOUVEMENTS_ILLISIBLES),
  };
}

/** True while an entry into stock has not completed: no other entry may start. */
export function journalStockEnAttente(): boolean {
  const texte = lireTexte(CLES.journalStock);
  return texte !== null && texte !== '';
}

function texteNonVide(valeur: unknown): valeur is string {
  return typeof valeur === 'string' && valeur !== '';
}

function champ(objet: unknown, nom: string): unknown {
  return typeof objet === 'object' && objet !== null ? (Reflect.get(objet, nom) as unknown) : undefined;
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

function ecrire(cle: string, liste: readonly unknown[]): void {
  const ecrit = ecrireRegistre(cle, liste);
  if (!ecrit.ok) throw new ErreurEntreeStock(ecrit.error);
}

/**
 * Completes an interrupted entry into stock. Each record is added only when its register does not
 * hold it yet (lots and movements by `id`, postings by `recolteId`), so replaying after any of
 * the entry's steps, or twice, ends with the same registers. The journal stays in place on any
 * error, so the next start meets it again.
 */
export function reprendreJournalEntreeStock(): void {
  const texte = lireTexte(CLES.journalStock);
  if (texte === null || texte === '') return;
  let journal: unknown;
  try {
    journal = JSON.parse(texte);
  } catch {
    throw new ErreurEntreeStock(ERREUR_JOURNAL_ILLISIBLE);
  }
  if (!estJournalValide(journal)) throw new ErreurEntreeStock(ERREUR_JOURNAL_INVALIDE);

  const entrees = lireEntreesStock();
  // Both registers are checked before the first write, so an unreadable one stops the replay
  // with nothing changed.
  const { articles, mouvements } = lireStocksPourEcriture();

  const existante = entrees.find((entree) => champ(entree, 'recolteId') === journal.posting.recolteId);
  if (existante && champ(existante, 'movementId') !== journal.posting.movementId) {
    throw new ErreurEntreeStock(ERREUR_CONFLIT);
  }
  if (!articles.some((article) => champ(article, 'id') === journal.stock.id)) {
    ecrire(CLES.stocks, [journal.stock, ...articles]);
  }
  if (!mouvements.some((mouvement) => champ(mouvement, 'id') === journal.movement.id)) {
    ecrire(CLES.mouvements, [journal.movement, ...mouvements]);
  }
  if (!existante) ecrire(CLES.entreesStock, [journal.posting, ...entrees]);

  const retire = supprimerCle(CLES.journalStock);
  if (!retire.ok) throw new ErreurEntreeStock(retire.error);
}
