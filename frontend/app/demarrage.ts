// The start-up load: the pending journals are replayed first, from one list and in its order,
// then every register the root view keeps is read once, synchronously.
import { failure, success, type Result } from '../data/resultat';
import type { Lecture } from '../data/storage';
import { lireStructure } from '../data/structure.store';
import type { EntreeStockRecolte } from '../data/types';
import { registreDe } from '../data/registre';
import { lireEntreesStock, reprendreJournalEntreeStock } from '../harvests/journalStock';
import { lireClientsAvecEtat } from '../sales/commercialisation.store';
import { chargerParametresFiscaux } from '../sales/fiscalite.store';
import { lireEncaissementsAvecEtat, reprendreJournalEncaissement } from '../sales/journalEncaissement';
import type { NomRegistreLu } from '../kit/racine';
import { lireTenus, listesDe } from '../kit/ecritureRacine';
import type { RacineInitiale } from '../kit/useRacine';

/** Everything the start-up read, for the root view. */
export type ChargementDemarrage = RacineInitiale;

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
  try {
    for (const { reprendre, enEchec } of REPRISES) {
      try {
        reprendre();
      } catch (erreur) {
        if (enEchec === 'arret') throw erreur;
        for (const nom of enEchec) illisibles.add(nom);
      }
    }
    const tenus = lireTenus(illisibles);
    const entreesStock = registreDe<EntreeStockRecolte>(lireEntreesStock()).liste;
    const clients = garder('clients', lireClientsAvecEtat());
    const encaissements = garder('encaissements', lireEncaissementsAvecEtat());
    const parametresFiscaux = chargerParametresFiscaux();
    const structure = lireStructure();
    return success({
      registres: { ...listesDe(tenus), entreesStock, clients, encaissements, parametresFiscaux },
      tenus,
      illisibles,
      structure,
    });
  } catch (erreur) {
    // Only the stock-entry replay and the posting loader throw; whatever they wrote stays, and
    // nothing else is read or written until the next start.
    return failure(messageDe(erreur));
  }
}
