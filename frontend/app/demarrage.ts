// The start-up load: the pending journals are replayed first, from one list and in its order,
// then every register the root view keeps is read once, synchronously.
import {
  lireArticlesStock,
  lireExploitations,
  lireMouvementsStock,
  lireProducteurs,
  lireRecoltes,
} from '../data/lecteurs';
import { failure, success, type Result } from '../data/resultat';
import type { Lecture } from '../data/storage';
import { lireStructure } from '../data/structure.store';
import type { EntreeStockRecolte, Structure } from '../data/types';
import { vueRegistre, type HorsRegistre } from '../data/vue';
import { lireEntreesStock, reprendreJournalEntreeStock } from '../harvests/journalStock';
import { lireClientsAvecEtat, lireVentesAvecEtat } from '../sales/commercialisation.store';
import { chargerParametresFiscaux } from '../sales/fiscalite.store';
import {
  lireEncaissementsAvecEtat,
  lireOperationsFinancieres,
  reprendreJournalEncaissement,
} from '../sales/journalEncaissement';
import type { NomRegistreEcrit, NomRegistreLu, RegistresDirects, RegistresEcrits } from '../kit/racine';

export type Registres = RegistresEcrits & RegistresDirects;

/** For each written-through register, its stored elements that are not records. */
export type HorsRegistres = Record<NomRegistreEcrit, HorsRegistre[]>;

/** Everything the start-up read, for the root view. */
export interface ChargementDemarrage {
  registres: Registres;
  horsRegistre: HorsRegistres;
  illisibles: ReadonlySet<NomRegistreLu>;
  structure: Structure;
}

interface Reprise {
  reprendre(): void;
  /** What a replay that fails means: the start-up stops, or these registers count as unreadable. */
  enEchec: 'arret' | readonly NomRegistreLu[];
}

/**
 * Every journal of a change over several registers, in the order they are replayed. A harvest
 * half entered into stock must never be shown: its failure stops the start-up. A payment that
 * cannot be completed leaves the payments and the finance entries unreadable, so nothing writes
 * over them.
 */
export const REPRISES: readonly Reprise[] = [
  { reprendre: reprendreJournalEntreeStock, enEchec: 'arret' },
  { reprendre: reprendreJournalEncaissement, enEchec: ['encaissements', 'operationsFinancieres'] },
];

function messageDe(erreur: unknown): string {
  if (erreur instanceof Error && erreur.message !== '') return erreur.message;
  return typeof erreur === 'string' && erreur !== '' ? erreur : 'Erreur inconnue au chargement des registres';
}

/** The registers read, or why the start-up stops (shown instead of the application). */
export function chargerDemarrage(): Result<ChargementDemarrage> {
  const illisibles = new Set<NomRegistreLu>();
  const garder = <T>(nom: NomRegistreLu, lecture: Lecture<T>): T[] => {
    if (lecture.illisible || illisibles.has(nom)) {
      illisibles.add(nom);
      return [];
    }
    return lecture.liste;
  };
  const horsRegistre = {} as HorsRegistres;
  // What the screens see of a written-through register: its records, objects shown as texts.
  const voir = <T>(nom: NomRegistreEcrit, lecture: Lecture<T>): T[] => {
    const vue = vueRegistre<T>(garder(nom, lecture));
    horsRegistre[nom] = vue.horsRegistre;
    return vue.liste;
  };
  try {
    for (const { reprendre, enEchec } of REPRISES) {
      try {
        reprendre();
      } catch (erreur) {
        if (enEchec === 'arret') throw erreur;
        for (const nom of enEchec) illisibles.add(nom);
      }
    }
    const recoltes = voir('recoltes', lireRecoltes());
    const entreesStock = vueRegistre<EntreeStockRecolte>(lireEntreesStock()).liste;
    const articlesStock = voir('articlesStock', lireArticlesStock());
    const mouvementsStock = voir('mouvementsStock', lireMouvementsStock());
    const clients = garder('clients', lireClientsAvecEtat());
    const ventes = garder('ventes', lireVentesAvecEtat());
    const encaissements = garder('encaissements', lireEncaissementsAvecEtat());
    const parametresFiscaux = chargerParametresFiscaux();
    const operationsFinancieres = voir('operationsFinancieres', lireOperationsFinancieres());
    const exploitations = voir('exploitations', lireExploitations());
    const producteurs = voir('producteurs', lireProducteurs());
    const structure = lireStructure();
    return success({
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
      horsRegistre,
      illisibles,
      structure,
    });
  } catch (erreur) {
    // Only the stock-entry replay and the posting loader throw; whatever they wrote stays, and
    // nothing else is read or written until the next start.
    return failure(messageDe(erreur));
  }
}
