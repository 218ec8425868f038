// The processing lots whose yield can be read: the decision counters and the advisor agree on it.
import { champ, texte } from '../data/champs';
import { nombreSouple } from '../data/nombres';

export interface LotUtilisable {
  entree: number;
  sortie: number;
}

/** Lots with both quantities readable, an input above 0, an output of at least 0 and a unit. */
export function lotsUtilisables(lots: readonly object[]): LotUtilisable[] {
  const utilisables: LotUtilisable[] = [];
  for (const lot of lots) {
    const entree = nombreSouple(champ(lot, 'quantiteEntree'));
    const sortie = nombreSouple(champ(lot, 'quantiteSortie'));
    if (entree === null || sortie === null || entree <= 0 || sortie < 0) continue;
    if (texte(champ(lot, 'unite'), { rogne: true }) === '') continue;
    utilisables.push({ entree, sortie });
  }
  return utilisables;
}

/** The mean of each lot's own yield in percent (not total output over total input); null without a lot. */
export function rendementMoyen(lots: readonly LotUtilisable[]): number | null {
  if (lots.length === 0) return null;
  return lots.reduce((somme, lot) => somme + (lot.sortie / lot.entree) * 100, 0) / lots.length;
}
