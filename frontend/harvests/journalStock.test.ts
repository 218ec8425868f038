import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { lireEntreesStock, reprendreJournalEntreeStock } from './journalStock';

const JOURNAL = 'tivoro-recoltes-journal-stock-v1';
const ENTREES = 'tivoro-recoltes-entrees-stock-v1';
const STOCKS = 'tivoro-stocks-v1';
const MOUVEMENTS = 'tivoro-stock-movements-v1';

const lot = { id: 'lot-1', code: 'STK-0003', produit: 'Mil', categorie: 'Récolte', quantite: 2.5, unite: 'tonnes' };
const mouvement = {
  id: 'mvt-1',
  stockId: 'lot-1',
  stockCode: 'STK-0003',
  type: 'Entrée',
  quantite: 2.5,
  avant: 0,
  apres: 2.5,
};
const posting = {
  recolteId: 'rec-1',
  recolteCode: 'REC-0001',
  stockId: 'lot-1',
  stockCode: 'STK-0003',
  movementId: 'mvt-1',
  quantity: 2.5,
  unite: 'tonnes',
  createdAt: '2026-03-01T10:00:00.000Z',
};
const journal = { posting, stock: lot, movement: mouvement };
const ancien = { id: 'lot-0', code: 'STK-0002', produit: 'Sorgho' };

afterEach(() => installerStockage(null));

const lire = (stockage: ReturnType<typeof installerStockageDeTest>, cle: string): unknown =>
  JSON.parse(stockage.donnees.get(cle) ?? 'null');

describe('reprendreJournalEntreeStock', () => {
  it.each([
    { cas: 'nothing written after the journal', stocks: [ancien], mouvements: [], entrees: [] },
    { cas: 'failed at the movement step', stocks: [lot, ancien], mouvements: [], entrees: [] },
    { cas: 'failed at the posting step', stocks: [lot, ancien], mouvements: [mouvement], entrees: [] },
    { cas: 'only the journal removal failed', stocks: [lot, ancien], mouvements: [mouvement], entrees: [posting] },
  ])('completes an entry interrupted when $cas, each record once', ({ stocks, mouvements, entrees }) => {
    const stockage = installerStockageDeTest({
      [JOURNAL]: JSON.stringify(journal),
      [STOCKS]: JSON.stringify(stocks),
      [MOUVEMENTS]: JSON.stringify(mouvements),
      [ENTREES]: JSON.stringify(entrees),
    });
    reprendreJournalEntreeStock();
    expect(lire(stockage, STOCKS)).toEqual([lot, ancien]);
    expect(lire(stockage, MOUVEMENTS)).toEqual([mouvement]);
    expect(lire(stockage, ENTREES)).toEqual([posting]);
    expect(stockage.donnees.has(JOURNAL)).toBe(false);

    const apres = stockage.instantane();
    reprendreJournalEntreeStock();
    expect(stockage.instantane()).toEqual(apres);
  });

  it('creates absent registers and keeps the lot as the journal holds it', () => {
    const stockage = installerStockageDeTest({ [JOURNAL]: JSON.stringify(journal) });
    reprendreJournalEntreeStock();
    expect(lire(stockage, STOCKS)).toEqual([lot]);
    expect(lire(stockage, ENTREES)).toEqual([posting]);
  });

  it.each([
    {
      cas: 'posting names another lot',
      journal: { ...journal, posting: { ...posting, stockId: 'x' } },
      erreur: 'Journal récolte invalide',
    },
    {
      cas: 'posting names another movement',
      journal: { ...journal, posting: { ...posting, movementId: 'x' } },
      erreur: 'Journal récolte invalide',
    },
    {
      cas: 'harvest id is empty',
      journal: { ...journal, posting: { ...posting, recolteId: '' } },
      erreur: 'Journal récolte invalide',
    },
    { cas: 'journal is not an object', journal: [1, 2], erreur: 'Journal récolte invalide' },
  ])('refuses a journal whose $cas and changes nothing', ({ journal: j, erreur }) => {
    const stockage = installerStockageDeTest({ [JOURNAL]: JSON.stringify(j), [STOCKS]: '[]' });
    const avant = stockage.instantane();
    expect(() => reprendreJournalEntreeStock()).toThrow(erreur);
    expect(stockage.instantane()).toEqual(avant);
  });

  it.each([
    {
      cas: 'a journal that is not JSON',
      cle: JOURNAL,
      texte: '{"posting":',
      erreur: 'Journal récolte illisible : intervention requise',
    },
    {
      cas: 'a posting register that is not JSON',
      cle: ENTREES,
      texte: 'abc',
      erreur: 'Registre des entrées récoltes illisible : ne pas poursuivre',
    },
    {
      cas: 'a posting register holding an object',
      cle: ENTREES,
      texte: '{"a":1}',
      erreur: 'Registre des entrées récoltes illisible : ne pas poursuivre',
    },
    {
      cas: 'a stock register holding null',
      cle: STOCKS,
      texte: 'null',
      erreur: 'Registre des stocks illisible : ne pas poursuivre',
    },
    {
      cas: 'a movement register that is not JSON',
      cle: MOUVEMENTS,
      texte: '[{',
      erreur: 'Registre des mouvements de stock illisible : ne pas poursuivre',
    },
  ])('stops before any write on $cas', ({ cle, texte, erreur }) => {
    const stockage = installerStockageDeTest({ [JOURNAL]: JSON.stringify(journal), [cle]: texte });
    const avant = stockage.instantane();
    expect(() => reprendreJournalEntreeStock()).toThrow(erreur);
    expect(stockage.instantane()).toEqual(avant);
  });

  it('refuses a harvest already entered by another operation', () => {
    const autre = { ...posting, movementId: 'mvt-9' };
    const stockage = installerStockageDeTest({
      [JOURNAL]: JSON.stringify(journal),
      [ENTREES]: JSON.stringify([autre]),
    });
    const avant = stockage.instantane();
    expect(() => reprendreJournalEntreeStock()).toThrow("Conflit d'entrée en stock");
    expect(stockage.instantane()).toEqual(avant);
  });

  it('keeps the journal when a write is refused, and completes at the next start', () => {
    const stockage = installerStockageDeTest({ [JOURNAL]: JSON.stringify(journal) });
    stockage.refuser.add(MOUVEMENTS);
    expect(() => reprendreJournalEntreeStock()).toThrow("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
    expect(stockage.donnees.has(JOURNAL)).toBe(true);
    stockage.refuser.clear();
    reprendreJournalEntreeStock();
    expect(lire(stockage, STOCKS)).toEqual([lot]);
    expect(lire(stockage, MOUVEMENTS)).toEqual([mouvement]);
    expect(stockage.donnees.has(JOURNAL)).toBe(false);
  });

  it.each(['', null])('does nothing without a journal (%j)', (texte) => {
    const stockage = installerStockageDeTest(texte === null ? {} : { [JOURNAL]: texte });
    const avant = stockage.instantane();
    reprendreJournalEntreeStock();
    expect(stockage.instantane()).toEqual(avant);
  });
});

describe('lireEntreesStock', () => {
  it.each([
    { texte: undefined, attendu: [] },
    { texte: '', attendu: [] },
    { texte: JSON.stringify([posting]), attendu: [posting] },
  ])('reads $texte as a list', ({ texte, attendu }) => {
    installerStockageDeTest(texte === undefined ? {} : { [ENTREES]: texte });
    expect(lireEntreesStock()).toEqual(attendu);
  });
});

describe('a storage that refuses reads', () => {
  it('makes the posting register unreadable instead of empty', () => {
    const stockage = installerStockageDeTest({ [ENTREES]: JSON.stringify([posting]) });
    stockage.getItem = () => {
      throw new DOMException('refus', 'SecurityError');
    };
    expect(() => lireEntreesStock()).toThrow('Registre des entrées récoltes illisible : ne pas poursuivre');
  });
});
