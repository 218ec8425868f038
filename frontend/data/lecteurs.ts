// Loaders of the core registers. Each reads its key afresh on every call and never caches, so a
// handler that needs the stored state just before a multi-key write simply calls it again.
import { CLES } from './cles';
import { lireRegistre, type Lecture } from './storage';
import type { ArticleStock, Exploitation, MouvementStock, Producteur, Recolte } from './types';
import { reprendreJournalEntreeStock } from '../harvests/journalStock';

export const lireProducteurs = (): Lecture<Producteur> => lireRegistre<Producteur>(CLES.producteurs);
export const lireExploitations = (): Lecture<Exploitation> => lireRegistre<Exploitation>(CLES.exploitations);
export const lireArticlesStock = (): Lecture<ArticleStock> => lireRegistre<ArticleStock>(CLES.stocks);
export const lireMouvementsStock = (): Lecture<MouvementStock> => lireRegistre<MouvementStock>(CLES.mouvements);

/**
 * Completes a pending stock entry first, so that the lists read after it include the entry.
 * Errors of that replay are thrown on purpose: the start-up must stop rather than show a
 * half-entered harvest.
 */
export function lireRecoltes(): Lecture<Recolte> {
  reprendreJournalEntreeStock();
  return lireRegistre<Recolte>(CLES.recoltes);
}
