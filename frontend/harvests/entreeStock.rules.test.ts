import { describe, expect, it } from 'vitest';
import type { ArticleStock, EntreeStockRecolte, Recolte } from '../data/types';
import { construireEntree, verifierAvantLecture } from './entreeStock.rules';
import { journalEntreeStock } from './journalStock';

// Only the fields the entry reads: the rest of the harvest is never looked at.
const recolte = (champs: Partial<Record<keyof Recolte, unknown>> = {}): Recolte =>
  ({ id: 'r1', code: 'REC-0004', culture: 'Mil', quantite: 2.5, unite: 'tonnes', ...champs }) as Recolte;

const posting = (recolteId: string) => ({ recolteId }) as EntreeStockRecolte;

describe('verifierAvantLecture', () => {
  it.each([
    // Several faults at once: the first in the order of the checks is the answer.
    {
      cas: 'posted, pending and in bags',
      champs: { unite: 'sacs', quantite: 0 },
      entrees: [posting('r1')],
      enAttente: true,
      message: 'Entrée en stock déjà enregistrée',
    },
    {
      cas: 'pending and in bags',
      champs: { unite: 'sacs', quantite: 0 },
      entrees: [posting('r2')],
      enAttente: true,
      message: 'Opération précédente en attente : redémarrez TIVORO',
    },
    {
      cas: 'in bags with no quantity',
      champs: { unite: 'sacs', quantite: 0 },
      entrees: [],
      enAttente: false,
      message: "Convertissez d'abord les sacs en kg ou tonnes avec une pesée vérifiée",
    },
  ])('refuses in the order of the checks: $cas', ({ champs, entrees, enAttente, message }) => {
    expect(verifierAvantLecture(recolte(champs), entrees, enAttente)).toEqual({ ok: false, error: message });
  });

  it.each([0, -3, Number.NaN, Number.POSITIVE_INFINITY, '2.5', '', null, undefined])(
    'refuses a stored quantity that is not a weighed number: %j',
    (quantite) => {
      expect(verifierAvantLecture(recolte({ quantite }), [], false)).toEqual({
        ok: false,
        error: 'Quantité de récolte invalide',
      });
    },
  );

  it.each([
    { quantite: 0.001, unite: 'kg' },
    { quantite: 2.5, unite: 'tonnes' },
  ])('lets $quantite $unite through when another harvest is posted', ({ quantite, unite }) => {
    expect(verifierAvantLecture(recolte({ quantite, unite }), [posting('r2')], false)).toEqual({
      ok: true,
      value: undefined,
    });
  });
});

describe('construireEntree', () => {
  const entree = (articles: readonly unknown[], champs: Partial<Record<keyof Recolte, unknown>> = {}) =>
    construireEntree({
      recolte: recolte(champs),
      articles: articles as ArticleStock[],
      nomExploitation: 'Ferme de Kollo',
      ids: { lot: 'lot-1', mouvement: 'mvt-1' },
      maintenant: new Date('2026-03-01T10:00:00.000Z'),
    });

  it.each([
    { cas: 'an empty register', articles: [], code: 'STK-0001' },
    {
      cas: 'manual articles with a gap',
      articles: [{ code: 'STK-0002' }, { code: 'STK-0009' }, { code: 'STK-0004' }],
      code: 'STK-0010',
    },
    // Whatever the stored register holds, the code still counts over the readable codes.
    {
      cas: 'elements that are not articles',
      articles: [null, 7, 'STK-0050', { code: 12 }, { code: 'STK-0003' }],
      code: 'STK-0004',
    },
  ])('numbers the lot after $cas: $code', ({ articles, code }) => {
    const { stock, movement, posting } = entree(articles);
    expect([stock.code, movement.stockCode, posting.stockCode]).toEqual([code, code, code]);
  });

  it('makes two harvests of the same crop two lots with consecutive codes', () => {
    const manuel = { id: 'a0', code: 'STK-0002', produit: 'Mil' } as ArticleStock;
    const premiere = entree([manuel]);
    const seconde = construireEntree({
      recolte: recolte({ id: 'r2', code: 'REC-0005' }),
      articles: [premiere.stock, manuel],
      nomExploitation: 'Ferme de Kollo',
      ids: { lot: 'lot-2', mouvement: 'mvt-2' },
      maintenant: new Date('2026-03-02T10:00:00.000Z'),
    });
    expect([premiere.stock.code, seconde.stock.code]).toEqual(['STK-0003', 'STK-0004']);
    expect(seconde.stock.produit).toBe('Mil');
  });

  it('keeps tonnes as tonnes and ties the three records with one time stamp', () => {
    const { stock, movement, posting } = entree([], { quantite: 2.5, unite: 'tonnes' });
    expect(stock).toMatchObject({ quantite: 2.5, unite: 'tonnes' });
    expect(movement).toMatchObject({ quantite: 2.5, avant: 0, apres: 2.5, stockId: 'lot-1' });
    expect(posting).toMatchObject({ quantity: 2.5, unite: 'tonnes', stockId: 'lot-1', movementId: 'mvt-1' });
    expect(new Set([stock.createdAt, movement.createdAt, posting.createdAt])).toEqual(
      new Set(['2026-03-01T10:00:00.000Z']),
    );
  });

  it('builds a journal that its replay accepts, and leaves the harvest unchanged', () => {
    const gelee = Object.freeze(recolte());
    const journal = construireEntree({
      recolte: gelee,
      articles: [],
      nomExploitation: 'Non rattachée',
      ids: { lot: 'lot-1', mouvement: 'mvt-1' },
      maintenant: new Date('2026-03-01T10:00:00.000Z'),
    });
    expect(journalEntreeStock.valider(JSON.parse(JSON.stringify(journal)))).toEqual({ ok: true, value: journal });
    expect(gelee).toEqual(recolte());
  });
});
