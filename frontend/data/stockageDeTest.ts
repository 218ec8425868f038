// An in-memory storage for tests, installed through the storage module's seam. Writes to the keys
// listed in `refuser` throw as a full local storage does.
import type { Stockage } from './storage';
import { installerStockage } from './storage';

export interface StockageDeTest extends Stockage {
  donnees: Map<string, string>;
  refuser: Set<string>;
  /** Every key as its stored text, for before/after comparisons. */
  instantane(): Record<string, string>;
}

/** Keys given as undefined are left out, so a case table can name a key it does not store. */
export function stockageDeTest(initial: Record<string, string | undefined> = {}): StockageDeTest {
  const donnees = new Map<string, string>();
  for (const [cle, texte] of Object.entries(initial)) if (texte !== undefined) donnees.set(cle, texte);
  const refuser = new Set<string>();
  const stockage: StockageDeTest = {
    donnees,
    refuser,
    getItem: (cle) => donnees.get(cle) ?? null,
    setItem: (cle, valeur) => {
      if (refuser.has(cle)) throw new DOMException('quota', 'QuotaExceededError');
      donnees.set(cle, String(valeur));
    },
    removeItem: (cle) => {
      if (refuser.has(cle)) throw new DOMException('refus', 'SecurityError');
      donnees.delete(cle);
    },
    key: (index) => [...donnees.keys()][index] ?? null,
    get length() {
      return donnees.size;
    },
    instantane: () => Object.fromEntries(donnees),
  };
  return stockage;
}

/** Installs a fresh in-memory storage and gives it back. */
export function installerStockageDeTest(initial: Record<string, string | undefined> = {}): StockageDeTest {
  const stockage = stockageDeTest(initial);
  installerStockage(stockage);
  return stockage;
}
