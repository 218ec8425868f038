// The weather screen's two entries: the chosen place and the last forecast received.
import { CLES } from '../data/registres';
import { ecrireTexte, lireTexte } from '../data/storage';
import type { Result } from '../data/resultat';
import type { CacheMeteo, VilleMeteo } from '../data/typesMeteo';
import { estCacheMeteo, estVilleMeteo } from './meteo.rules';

function lireValeur(cle: string): unknown {
  const texteStocke = lireTexte(cle);
  if (texteStocke === null || texteStocke === '') return undefined;
  try {
    return JSON.parse(texteStocke) as unknown;
  } catch {
    return undefined;
  }
}

/** The stored place; a missing entry, or one of another shape, is none (the default is never written). */
export function lireVilleMeteo(): VilleMeteo | null {
  const ville = lireValeur(CLES.meteoVille);
  return estVilleMeteo(ville) ? ville : null;
}

export function lireCacheMeteo(): CacheMeteo | null {
  const cache = lireValeur(CLES.meteoCache);
  return estCacheMeteo(cache) ? cache : null;
}

export const ecrireVilleMeteo = (ville: VilleMeteo): Result<void> =>
  ecrireTexte(CLES.meteoVille, JSON.stringify(ville));
export const ecrireCacheMeteo = (cache: CacheMeteo): Result<void> =>
  ecrireTexte(CLES.meteoCache, JSON.stringify(cache));
