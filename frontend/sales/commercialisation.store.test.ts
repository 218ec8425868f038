import { afterEach, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { ecrireVente } from './commercialisation.store';
import type { VentePreparee } from './ventes.rules';

afterEach(() => installerStockage(null));

const vente = {
  vente: { id: 'v' },
  articles: [{ id: 'a1', quantite: 0 }],
  mouvements: [{ id: 'm' }],
  ventes: [{ id: 'v' }],
} as unknown as VentePreparee;

it.each(['tivoro-stocks-v1', 'tivoro-stock-movements-v1', 'tivoro-commercialisation-ventes-v1'])(
  'a sale refused on %s leaves every key byte for byte as it was, an absent one absent',
  (refusee) => {
    const avant = {
      // Spaced as no writer of this program spaces it: only the stored text itself can be put back.
      'tivoro-stocks-v1': '[ {"id": "a1", "quantite": 10} ]',
      'tivoro-commercialisation-ventes-v1': '[ ]',
    };
    const stockage = installerStockageDeTest(avant);
    stockage.refuser.add(refusee);
    expect(ecrireVente(vente).ok).toBe(false);
    expect(stockage.instantane()).toEqual(avant);
  },
);

it('writes the stock list, the movements and the sales as given', () => {
  const stockage = installerStockageDeTest();
  expect(ecrireVente(vente).ok).toBe(true);
  expect(stockage.instantane()).toEqual({
    'tivoro-stocks-v1': '[{"id":"a1","quantite":0}]',
    'tivoro-stock-movements-v1': '[{"id":"m"}]',
    'tivoro-commercialisation-ventes-v1': '[{"id":"v"}]',
  });
});
