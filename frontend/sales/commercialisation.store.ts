// The client and sale registers: lenient readers that never throw, and their writers.
import { CLES } from '../data/registres';
import { champ } from '../data/champs';
import { ecrireRegistre, lireRegistre, REFUS_ILLISIBLE, type Lecture } from '../data/storage';
import { remplacerEnregistrement } from '../data/registre';
import type { NomRegistreEcrit, Racine } from '../kit/racine';
import { failure, success, type Result } from '../data/resultat';
import type { Client, Vente } from '../data/typesCommerciaux';
import type { VentePreparee } from './ventes.rules';

/** The client register; `illisible` tells a writer not to replace the stored text. */
export const lireClientsAvecEtat = (): Lecture<Client> => lireRegistre<Client>(CLES.clients);
export const lireVentesAvecEtat = (): Lecture<Vente> => lireRegistre<Vente>(CLES.ventes);

export const lireClients = (): Client[] => lireClientsAvecEtat().liste;
export const lireVentes = (): Vente[] => lireVentesAvecEtat().liste;

export const ecrireClients = (clients: readonly Client[]): Result<void> => ecrireRegistre(CLES.clients, clients);

// As stored: the elements that are not records ride along; the root view shows only its records.
export type IssueVente = Result<{ articles: unknown[]; mouvements: unknown[]; ventes: unknown[] }>;

const ECHEC_VENTE = 'Enregistrement impossible : aucune vente validée';
// What the user reads when one of the sale's registers could not be read at start-up.
const ILLISIBLES: readonly [NomRegistreEcrit, string][] = [
  ['articlesStock', 'Registre des stocks illisible'],
  ['mouvementsStock', 'Registre des mouvements de stock illisible'],
  ['ventes', 'Registre des ventes illisible'],
];

/**
 * The article's new balance, its movement first and the sale first, as one change of the root
 * view: storage holds the three registers or none of them. Gives the three registers as written.
 */
export function ecrireVente(
  { vente, mouvement }: VentePreparee,
  racine: Pick<Racine, 'articlesStock' | 'mouvementsStock' | 'ventes' | 'remplacer' | 'estIllisible'>,
): IssueVente {
  const article = racine.articlesStock.find((candidat) => champ(candidat, 'id') === mouvement.stockId);
  if (article === undefined) return failure(ECHEC_VENTE);
  const ecrit = racine.remplacer({
    articlesStock: remplacerEnregistrement(racine.articlesStock, article, { ...article, quantite: mouvement.apres }),
    mouvementsStock: [mouvement, ...racine.mouvementsStock],
    ventes: [vente, ...racine.ventes],
  });
  if (ecrit.ok) {
    const { articlesStock = [], mouvementsStock = [], ventes = [] } = ecrit.value;
    return success({ articles: [...articlesStock], mouvements: [...mouvementsStock], ventes: [...ventes] });
  }
  const illisible = ILLISIBLES.find(([nom]) => racine.estIllisible(nom));
  if (ecrit.error !== REFUS_ILLISIBLE || illisible === undefined) return failure(ECHEC_VENTE);
  return failure(`${illisible[1]} : enregistrement refusé pour protéger les données enregistrées.`);
}
