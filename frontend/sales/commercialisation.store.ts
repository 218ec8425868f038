// The client and sale registers: lenient readers that never throw, and their writers.
import { CLES } from '../data/registres';
import { ecrireRegistre, ecrireRegistres, lireRegistre, type Lecture, type Result } from '../data/storage';
import type { Client, Vente } from '../data/typesCommerciaux';
import type { VentePreparee } from './ventes.rules';

/** The client register; `illisible` tells a writer not to replace the stored text. */
export const lireClientsAvecEtat = (): Lecture<Client> => lireRegistre<Client>(CLES.clients);
export const lireVentesAvecEtat = (): Lecture<Vente> => lireRegistre<Vente>(CLES.ventes);

export const lireClients = (): Client[] => lireClientsAvecEtat().liste;
export const lireVentes = (): Vente[] => lireVentesAvecEtat().liste;

export const ecrireClients = (clients: readonly Client[]): Result<void> => ecrireRegistre(CLES.clients, clients);

/**
 * The stock balance, its movement and the sale, as one change: when a later write is refused the
 * keys already written get their previous text back, so a failed sale leaves no trace.
 */
export const ecrireVente = (vente: VentePreparee): Result<void> =>
  ecrireRegistres([
    { cle: CLES.stocks, liste: vente.articles },
    { cle: CLES.mouvements, liste: vente.mouvements },
    { cle: CLES.ventes, liste: vente.ventes },
  ]);
