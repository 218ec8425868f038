// The client and sale registers: lenient readers that never throw, and their writers.
import { CLES } from '../data/registres';
import { champ } from '../data/champs';
import { ecrireRegistre, ecrireRegistres, lireRegistre, lireRegistrePourEcriture, type Lecture } from '../data/storage';
import type { Result } from '../data/resultat';
import type { ArticleStock, MouvementStock } from '../data/types';
import type { Client, Vente } from '../data/typesCommerciaux';
import type { VentePreparee } from './ventes.rules';

/** The client register; `illisible` tells a writer not to replace the stored text. */
export const lireClientsAvecEtat = (): Lecture<Client> => lireRegistre<Client>(CLES.clients);
export const lireVentesAvecEtat = (): Lecture<Vente> => lireRegistre<Vente>(CLES.ventes);

export const lireClients = (): Client[] => lireClientsAvecEtat().liste;
export const lireVentes = (): Vente[] => lireVentesAvecEtat().liste;

export const ecrireClients = (clients: readonly Client[]): Result<void> => ecrireRegistre(CLES.clients, clients);

// As stored: the elements that are not records ride along; the root view shows only its records.
export type IssueVente =
  { ok: true; articles: ArticleStock[]; mouvements: MouvementStock[]; ventes: Vente[] } | { ok: false };

/**
 * The article's new balance, its movement first and the sale first, as one change: when a later
 * write is refused the keys already written get their previous text back, so a failed sale leaves
 * no trace. The stock registers are taken as stored, so every element the screens do not show
 * stays in its place. Gives the three registers as written.
 */
export function ecrireVente({ vente, mouvement }: VentePreparee, ventes: readonly Vente[]): IssueVente {
  const stocks = lireRegistrePourEcriture<unknown>(CLES.stocks);
  const stockes = lireRegistrePourEcriture<unknown>(CLES.mouvements);
  if (!stocks.ok || !stockes.ok) return { ok: false };
  const rang = stocks.value.findIndex((article) => champ(article, 'id') === mouvement.stockId);
  if (rang < 0) return { ok: false };
  const article = stocks.value[rang] as Record<string, unknown>;
  const articles = stocks.value.map((element, i) => (i === rang ? { ...article, quantite: mouvement.apres } : element));
  const mouvements = [mouvement, ...stockes.value];
  const suivantes = [vente, ...ventes];
  const ecrit = ecrireRegistres([
    { cle: CLES.stocks, liste: articles },
    { cle: CLES.mouvements, liste: mouvements },
    { cle: CLES.ventes, liste: suivantes },
  ]);
  if (!ecrit.ok) return { ok: false };
  return {
    ok: true,
    articles: articles as ArticleStock[],
    mouvements: mouvements as MouvementStock[],
    ventes: suivantes,
  };
}
