// The start-up load: every register the root view keeps, read once, synchronously, in an order
// that lets both journal replays complete before the lists they touch are read.
import { lireEntreesStock } from '../harvests/journalStock';
import { lireClientsAvecEtat, lireVentesAvecEtat } from '../sales/commercialisation.store';
import { chargerParametresFiscaux } from '../sales/fiscalite.store';
import { lireEncaissementsAvecEtat, lireOperationsFinancieres } from '../sales/journalEncaissement';
import {
  lireArticlesStock,
  lireExploitations,
  lireMouvementsStock,
  lireProducteurs,
  lireRecoltes,
} from '../data/lecteurs';
import type { NomRegistreLu, RegistresDirects, RegistresEcrits } from '../kit/racine';
import type { Lecture } from '../data/storage';
import { lireStructure } from '../data/structure.store';
import type { Structure } from '../data/types';

export type Registres = RegistresEcrits & RegistresDirects;

export type Demarrage =
  | { ok: true; registres: Registres; illisibles: ReadonlySet<NomRegistreLu>; structure: Structure }
  | { ok: false; message: string };

function messageDe(erreur: unknown): string {
  if (erreur instanceof Error && erreur.message !== '') return erreur.message;
  return typeof erreur === 'string' && erreur !== '' ? erreur : 'Erreur inconnue au chargement des registres';
}

export function chargerDemarrage(): Demarrage {
  const illisibles = new Set<NomRegistreLu>();
  const garder = <T>(nom: NomRegistreLu, lecture: Lecture<T>): T[] => {
    if (lecture.illisible) illisibles.add(nom);
    return lecture.liste;
  };
  try {
    const recoltes = garder('recoltes', lireRecoltes());
    const entreesStock = lireEntreesStock();
    const articlesStock = garder('articlesStock', lireArticlesStock());
    const mouvementsStock = garder('mouvementsStock', lireMouvementsStock());
    const clients = garder('clients', lireClientsAvecEtat());
    const ventes = garder('ventes', lireVentesAvecEtat());
    const encaissements = garder('encaissements', lireEncaissementsAvecEtat());
    const parametresFiscaux = chargerParametresFiscaux();
    const operationsFinancieres = garder('operationsFinancieres', lireOperationsFinancieres());
    const exploitations = garder('exploitations', lireExploitations());
    const producteurs = garder('producteurs', lireProducteurs());
    const structure = lireStructure();
    return {
      ok: true,
      registres: {
        producteurs,
        exploitations,
        recoltes,
        articlesStock,
        mouvementsStock,
        operationsFinancieres,
        entreesStock,
        clients,
        ventes,
        encaissements,
        parametresFiscaux,
      },
      illisibles,
      structure,
    };
  } catch (erreur) {
    // Only the stock-entry replay and the posting loader throw; whatever they wrote stays, and
    // nothing else is read or written until the next start.
    return { ok: false, message: messageDe(erreur) };
  }
}
