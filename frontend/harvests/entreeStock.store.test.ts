import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';
import type { EntreeStockRecolte, Recolte } from '../data/types';
import { reprendreJournalEntreeStock } from './journalStock';
import { entrerRecolteEnStock } from './entreeStock.store';

const JOURNAL = 'tivoro-recoltes-journal-stock-v1';
const ENTREES = 'tivoro-recoltes-entrees-stock-v1';
const STOCKS = 'tivoro-stocks-v1';
const MOUVEMENTS = 'tivoro-stock-movements-v1';

const recolte = (champs: Partial<Recolte> = {}): Recolte => ({
  producteurId: 'p1',
  exploitationId: 'e1',
  culture: 'Mil',
  parcelleId: '',
  cultureId: '',
  dateRecolte: '2026-02-20',
  quantite: 2.5,
  unite: 'tonnes',
  prixVente: 0,
  observations: '',
  id: 'r1',
  code: 'REC-0004',
  createdAt: '2026-02-20T09:00:00.000Z',
  ...champs,
});

const manuel = { id: 'a0', code: 'STK-0002', produit: 'Engrais', quantite: 5, unite: 'kg' };

function contexte(entreesStock: EntreeStockRecolte[] = []) {
  let n = 0;
  return {
    entreesStock,
    nomExploitation: (id: string) => (id === 'e1' ? 'Ferme de Kollo' : 'Non rattachée'),
    nouvelId: () => `id-${(n += 1)}`,
    maintenant: () => new Date('2026-03-01T10:00:00.000Z'),
  };
}

const lire = (stockage: StockageDeTest, cle: string): unknown => JSON.parse(stockage.donnees.get(cle) ?? 'null');

afterEach(() => installerStockage(null));

describe('entrerRecolteEnStock', () => {
  it('writes one lot, its first movement and the posting, then removes the journal', () => {
    const stockage = installerStockageDeTest({ [STOCKS]: JSON.stringify([manuel]) });
    const issue = entrerRecolteEnStock(recolte(), contexte());

    const lot = {
      id: 'id-1',
      code: 'STK-0003',
      produit: 'Mil',
      categorie: 'Récolte',
      quantite: 2.5,
      unite: 'tonnes',
      emplacement: 'Magasin principal',
      seuilAlerte: 0,
      observations: 'Lot issu de REC-0004 — Ferme de Kollo',
      createdAt: '2026-03-01T10:00:00.000Z',
    };
    const mouvement = {
      id: 'id-2',
      stockId: 'id-1',
      stockCode: 'STK-0003',
      produit: 'Mil',
      type: 'Entrée',
      quantite: 2.5,
      avant: 0,
      apres: 2.5,
      motif: 'Récolte REC-0004 — entrée initiale du lot',
      createdAt: '2026-03-01T10:00:00.000Z',
    };
    const posting = {
      recolteId: 'r1',
      recolteCode: 'REC-0004',
      stockId: 'id-1',
      stockCode: 'STK-0003',
      movementId: 'id-2',
      quantity: 2.5,
      unite: 'tonnes',
      createdAt: '2026-03-01T10:00:00.000Z',
    };
    // Stored property order is part of the records: compare the texts, not only the values.
    expect(stockage.donnees.get(STOCKS)).toBe(JSON.stringify([lot, manuel]));
    expect(stockage.donnees.get(MOUVEMENTS)).toBe(JSON.stringify([mouvement]));
    expect(stockage.donnees.get(ENTREES)).toBe(JSON.stringify([posting]));
    expect(stockage.donnees.has(JOURNAL)).toBe(false);
    expect(issue).toEqual({
      ok: true,
      value: { lot, articlesStock: [lot, manuel], mouvementsStock: [mouvement], entreesStock: [posting] },
    });
  });

  interface Refus {
    cas: string;
    entrees: Array<Partial<EntreeStockRecolte>>;
    stocke: Record<string, string>;
    champs: Record<string, unknown>;
    message: string;
  }
  it.each<Refus>([
    {
      cas: 'posting in memory',
      entrees: [{ recolteId: 'r1' }],
      stocke: {},
      champs: {},
      message: 'Entrée en stock déjà enregistrée',
    },
    {
      cas: 'pending journal',
      entrees: [],
      stocke: { [JOURNAL]: '{"posting":{}}' },
      champs: {},
      message: 'Opération précédente en attente : redémarrez TIVORO',
    },
    {
      cas: 'bags',
      entrees: [],
      stocke: {},
      champs: { unite: 'sacs' },
      message: "Convertissez d'abord les sacs en kg ou tonnes avec une pesée vérifiée",
    },
    { cas: 'quantity 0', entrees: [], stocke: {}, champs: { quantite: 0 }, message: 'Quantité de récolte invalide' },
    {
      cas: 'quantity as text',
      entrees: [],
      stocke: {},
      champs: { quantite: '12' },
      message: 'Quantité de récolte invalide',
    },
    {
      cas: 'posting in storage only',
      entrees: [],
      stocke: { [ENTREES]: JSON.stringify([{ recolteId: 'r1' }]) },
      champs: {},
      message: 'Récolte déjà entrée en stock',
    },
    {
      cas: 'unreadable postings',
      entrees: [],
      stocke: { [ENTREES]: '{pas du json' },
      champs: {},
      message: 'Registre des entrées récoltes illisible : ne pas poursuivre',
    },
    {
      cas: 'postings not an array (read as empty at start-up)',
      entrees: [],
      stocke: { [ENTREES]: '{"a":1}' },
      champs: {},
      message: 'Registre des entrées récoltes illisible : ne pas poursuivre',
    },
    {
      cas: 'stock register not an array',
      entrees: [],
      stocke: { [STOCKS]: '{"id":"a0"}' },
      champs: {},
      message: 'Registre des stocks illisible : ne pas poursuivre',
    },
    {
      cas: 'unreadable movements',
      entrees: [],
      stocke: { [MOUVEMENTS]: 'abc' },
      champs: {},
      message: 'Registre des mouvements de stock illisible : ne pas poursuivre',
    },
  ])('refuses with nothing written: $cas', ({ entrees, stocke, champs, message }) => {
    const stockage = installerStockageDeTest(stocke);
    const avant = stockage.instantane();
    const issue = entrerRecolteEnStock(recolte(champs as Partial<Recolte>), contexte(entrees as EntreeStockRecolte[]));
    expect(issue).toEqual({ ok: false, error: message });
    expect(stockage.instantane()).toEqual(avant);
  });

  it('names the lot after a deleted farm as "Non rattachée"', () => {
    installerStockageDeTest();
    const issue = entrerRecolteEnStock(recolte({ exploitationId: 'e-supprimee' }), contexte());
    expect(issue.ok && issue.value.lot.observations).toBe('Lot issu de REC-0004 — Non rattachée');
  });

  it('a failure at the movement step leaves the lot and the journal; a second entry is refused; the replay completes it once', () => {
    const stockage = installerStockageDeTest({ [STOCKS]: JSON.stringify([manuel]) });
    stockage.refuser.add(MOUVEMENTS);

    expect(entrerRecolteEnStock(recolte(), contexte())).toEqual({
      ok: false,
      error: 'Enregistrement incomplet : ne recommencez pas, redémarrez pour reprise',
    });
    expect(lire(stockage, STOCKS)).toHaveLength(2);
    expect(stockage.donnees.has(MOUVEMENTS)).toBe(false);
    expect(stockage.donnees.has(JOURNAL)).toBe(true);

    expect(entrerRecolteEnStock(recolte(), contexte())).toEqual({
      ok: false,
      error: 'Opération précédente en attente : redémarrez TIVORO',
    });

    stockage.refuser.clear();
    reprendreJournalEntreeStock();
    expect(lire(stockage, STOCKS)).toMatchObject([{ id: 'id-1' }, manuel]);
    expect(lire(stockage, MOUVEMENTS)).toMatchObject([{ id: 'id-2', stockId: 'id-1' }]);
    expect(lire(stockage, ENTREES)).toMatchObject([{ recolteId: 'r1', stockId: 'id-1', movementId: 'id-2' }]);
    expect(stockage.donnees.has(JOURNAL)).toBe(false);
  });

  it('a refused journal write leaves storage untouched, so the harvest can be entered again', () => {
    const stockage = installerStockageDeTest();
    stockage.refuser.add(JOURNAL);
    expect(entrerRecolteEnStock(recolte(), contexte()).ok).toBe(false);
    expect(stockage.instantane()).toEqual({});
    stockage.refuser.clear();
    expect(entrerRecolteEnStock(recolte(), contexte()).ok).toBe(true);
  });
});
