import { afterEach, describe, expect, it } from 'vitest';
import { chargerDemarrage } from './demarrage';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';

afterEach(() => installerStockage(null));

const lot = { id: 'lot-1', code: 'STK-0001', produit: 'Mil', quantite: 100, unite: 'kg' };
const mouvement = { id: 'mvt-1', stockId: 'lot-1', type: 'Entrée', quantite: 100, avant: 0, apres: 100 };
const posting = {
  recolteId: 'rec-1',
  recolteCode: 'REC-0001',
  stockId: 'lot-1',
  stockCode: 'STK-0001',
  movementId: 'mvt-1',
  quantity: 100,
  unite: 'kg',
  createdAt: '2026-01-01T00:00:00.000Z',
};
const paiement = { id: 'p1', code: 'REC-0001', venteId: 'v1', montant: 5000, financeId: 'f1' };
const operation = { id: 'f1', code: 'FIN-0001', type: 'Recette', montant: 5000 };

describe('start-up load', () => {
  it('gives empty registers and the default organisation for an empty storage, writing nothing', () => {
    const stockage = installerStockageDeTest();
    const demarrage = chargerDemarrage();
    expect(demarrage.ok && demarrage.value.structure.nom).toBe('Coopérative pilote');
    expect(demarrage.ok && demarrage.value.illisibles.size).toBe(0);
    expect(stockage.instantane()).toEqual({});
  });

  it('replays both journals before the lists they touch are read', () => {
    installerStockageDeTest({
      'tivoro-recoltes-journal-stock-v1': JSON.stringify({ posting, stock: lot, movement: mouvement }),
      'tivoro-encaissement-journal-16f1': JSON.stringify({ paiement, operation }),
    });
    const demarrage = chargerDemarrage();
    if (!demarrage.ok) throw new Error(demarrage.error);
    expect(demarrage.value.registres.entreesStock).toEqual([posting]);
    expect(demarrage.value.registres.articlesStock).toEqual([lot]);
    expect(demarrage.value.registres.mouvementsStock).toEqual([mouvement]);
    expect(demarrage.value.registres.encaissements).toEqual([paiement]);
    expect(demarrage.value.registres.operationsFinancieres).toEqual([operation]);
  });

  it.each([
    {
      cas: 'an invalid stock-entry journal',
      cles: {
        'tivoro-recoltes-journal-stock-v1': JSON.stringify({
          posting: { ...posting, stockId: 'x' },
          stock: lot,
          movement: mouvement,
        }),
      },
      message: 'Journal récolte invalide',
    },
    {
      cas: 'a posting register that is not JSON',
      cles: { 'tivoro-recoltes-entrees-stock-v1': 'abc' },
      message: 'Registre des entrées récoltes illisible : ne pas poursuivre',
    },
  ])('stops on $cas, leaving every key as it was', ({ cles, message }) => {
    const stockage = installerStockageDeTest(cles);
    expect(chargerDemarrage()).toEqual({ ok: false, error: message });
    expect(stockage.instantane()).toEqual(cles);
  });

  it('reports unreadable registers, and a failed payment replay as unreadable finances', () => {
    installerStockageDeTest({
      'tivoro-producteurs-v1': '{"id":"p"}',
      'tivoro-stocks-v1': 'null',
      'tivoro-exploitations-v1': '',
      'tivoro-encaissement-journal-16f1': JSON.stringify({ paiement: { ...paiement, financeId: 'autre' }, operation }),
      'tivoro-finances-v1': JSON.stringify([operation]),
    });
    const demarrage = chargerDemarrage();
    if (!demarrage.ok) throw new Error(demarrage.error);
    expect([...demarrage.value.illisibles].sort()).toEqual([
      'articlesStock',
      'encaissements',
      'operationsFinancieres',
      'producteurs',
    ]);
    expect(demarrage.value.registres.operationsFinancieres).toEqual([]);
  });
});
