import { cleanup, render } from '@testing-library/react';
import { createElement } from 'react';
import { afterEach, expect, it } from 'vitest';
import type { RacineComplete } from '../kit/racine';
import { RacineDeTest } from '../kit/RacineDeTest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import type { MouvementStock } from '../data/types';
import type { Vente } from '../data/typesCommerciaux';
import { ecrireVente } from './commercialisation.store';

afterEach(() => {
  cleanup();
  installerStockage(null);
});

// The root view over the storage installed, as the sale dialog gets it.
function racine(): RacineComplete {
  let tenue: RacineComplete | undefined;
  render(
    createElement(RacineDeTest, {
      rendre: (donnee) => {
        tenue = donnee;
        return null;
      },
    }),
  );
  if (tenue === undefined) throw new Error('racine absente');
  return tenue;
}

const VENTES = 'tivoro-commercialisation-ventes-v1';
const mouvement = { id: 'm', stockId: 'a1', apres: 4 } as unknown as MouvementStock;
const vente = { id: 'v' } as Vente;
const ancienne = { id: 'v0' } as Vente;

it.each(['tivoro-stocks-v1', 'tivoro-stock-movements-v1', VENTES])(
  'a sale refused on %s leaves every key byte for byte as it was, an absent one absent',
  (refusee) => {
    const avant = {
      // Spaced as no writer of this program spaces it: only the stored text itself can be put back.
      'tivoro-stocks-v1': '[ {"id": "a1", "quantite": 10} ]',
      [VENTES]: '[ ]',
    };
    const stockage = installerStockageDeTest(avant);
    stockage.refuser.add(refusee);
    expect(ecrireVente({ vente, mouvement }, racine()).ok).toBe(false);
    expect(stockage.instantane()).toEqual(avant);
  },
);

it('changes only the balance of the sold article, keeping every stored element in its place', () => {
  const stocks = [null, { id: 'a0', quantite: 3 }, { id: 'a1', quantite: 10, notes: { x: 1 } }, 'texte'];
  const stockage = installerStockageDeTest({
    'tivoro-stocks-v1': JSON.stringify(stocks),
    'tivoro-stock-movements-v1': JSON.stringify([7, { id: 'm0' }]),
    [VENTES]: JSON.stringify([ancienne]),
  });
  const issue = ecrireVente({ vente, mouvement }, racine());
  const attendu = {
    'tivoro-stocks-v1': JSON.stringify([
      null,
      { id: 'a0', quantite: 3 },
      { id: 'a1', quantite: 4, notes: { x: 1 } },
      'texte',
    ]),
    'tivoro-stock-movements-v1': JSON.stringify([mouvement, 7, { id: 'm0' }]),
    [VENTES]: JSON.stringify([vente, ancienne]),
  };
  expect(stockage.instantane()).toEqual(attendu);
  expect(issue).toEqual({
    ok: true,
    value: {
      articles: JSON.parse(attendu['tivoro-stocks-v1']),
      mouvements: JSON.parse(attendu['tivoro-stock-movements-v1']),
      ventes: [vente, ancienne],
    },
  });
});

it('writes nothing when the sold article is no longer stored or the stock register cannot be read', () => {
  for (const stocks of ['[{"id":"autre"}]', '{"id":"a1"}']) {
    const stockage = installerStockageDeTest({ 'tivoro-stocks-v1': stocks });
    expect(ecrireVente({ vente, mouvement }, racine()).ok).toBe(false);
    expect(stockage.instantane()).toEqual({ 'tivoro-stocks-v1': stocks });
    cleanup();
  }
});
