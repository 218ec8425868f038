// Readers of the client and sale registers: lenient, they never throw.
import { CLES } from '../data/registres';
import { lireRegistre, type Lecture } from '../data/storage';
import type { Client, Vente } from '../data/typesCommerciaux';

/** The client register; `illisible` tells a writer not to replace the stored text. */
export const lireClientsAvecEtat = (): Lecture<Client> => lireRegistre<Client>(CLES.clients);
export const lireVentesAvecEtat = (): Lecture<Vente> => lireRegistre<Vente>(CLES.ventes);

export const lireClients = (): Client[] => lireClientsAvecEtat().liste;
export const lireVentes = (): Vente[] => lireVentesAvecEtat().liste;
