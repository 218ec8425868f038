import { describe, expect, it } from 'vitest';
import type { ArticleStock, MouvementStock } from '../data/types';
import {
  arrondirQuantite,
  creerArticle,
  enregistrerMouvementSur,
  estEnAlerte,
  filtrerArticles,
  modifierArticle,
  mouvementsDesArticles,
  valeursArticle,
  type FormulaireArticle,
} from './stocks.rules';
import { articleDeTest as article } from '../data/articleDeTest';

const maintenant = new Date('2026-03-01T10:00:00.000Z');

const formulaire = (champs: Partial<FormulaireArticle> = {}): FormulaireArticle => ({
  produit: 'Mil',
  categorie: 'Récolte',
  quantite: 0,
  unite: 'kg',
  emplacement: 'Magasin principal',
  seuilAlerte: 0,
  observations: '',
  ...champs,
});

function mouvoir(articles: ArticleStock[], type: string, quantite: number, motif = 'Inventaire') {
  return enregistrerMouvementSur(articles[0], { type, quantite, motif }, articles, 'm1', maintenant);
}

describe('enregistrerMouvementSur', () => {
  it.each([
    { type: 'Sortie', quantite: 10, apres: 0 },
    { type: 'Entrée', quantite: 2.5, apres: 12.5 },
    { type: 'Ajustement', quantite: 0, apres: 0 },
    { type: 'Ajustement', quantite: 10, apres: 10 },
  ])('from a balance of 10, $type $quantite leaves $apres', ({ type, quantite, apres }) => {
    const issue = mouvoir([article()], type, quantite);
    if (!issue.ok) throw new Error(issue.error);
    expect(issue.value.articles[0].quantite).toBe(apres);
    expect(issue.value.mouvement).toEqual({
      id: 'm1',
      stockId: 'a1',
      stockCode: 'STK-0001',
      produit: 'Mil',
      type,
      quantite,
      avant: 10,
      apres,
      motif: 'Inventaire',
      createdAt: '2026-03-01T10:00:00.000Z',
    });
  });

  it.each([
    { type: 'Sortie', quantite: 10.01, motif: 'x', refus: 'Mouvement refusé : stock insuffisant ou invalide' },
    { type: 'Entrée', quantite: 0, motif: 'x', refus: 'Quantité invalide' },
    { type: 'Sortie', quantite: 0, motif: 'x', refus: 'Quantité invalide' },
    { type: 'Entrée', quantite: -1, motif: 'x', refus: 'Quantité invalide' },
    { type: 'Entrée', quantite: Number.NaN, motif: 'x', refus: 'Quantité invalide' },
    { type: 'Entrée', quantite: 0, motif: '   ', refus: 'Quantité invalide' },
    { type: 'Entrée', quantite: 5, motif: '   ', refus: 'Indiquez le motif du mouvement' },
  ])('$type $quantite with reason "$motif" is refused: $refus', ({ type, quantite, motif, refus }) => {
    expect(mouvoir([article()], type, quantite, motif)).toEqual({ ok: false, error: refus });
  });

  it('refuses a movement on an article that is gone or whose balance is not a number', () => {
    expect(
      enregistrerMouvementSur(article(), { type: 'Entrée', quantite: 1, motif: 'x' }, [article()], 'm', maintenant),
    ).toEqual({ ok: false, error: 'Article introuvable' });
    expect(mouvoir([article({ quantite: 'beaucoup' as unknown as number })], 'Entrée', 1)).toEqual({
      ok: false,
      error: 'Mouvement refusé : stock insuffisant ou invalide',
    });
  });

  it('keeps balances free of floating-point drift, so the shown balance can be taken out in full', () => {
    let articles = [article({ quantite: 0 })];
    for (const [type, quantite, attendu] of [
      ['Entrée', 0.3, 0.3],
      ['Sortie', 0.1, 0.2],
      ['Sortie', 0.2, 0],
    ] as const) {
      const issue = mouvoir(articles, type, quantite);
      if (!issue.ok) throw new Error(issue.error);
      expect(issue.value.mouvement.apres).toBe(attendu);
      articles = issue.value.articles;
    }
    expect(Object.is(articles[0].quantite, 0)).toBe(true);
  });

  it('lets a balance stored with drift by an earlier version be taken out in full', () => {
    const issue = mouvoir([article({ quantite: 0.19999999999999998 })], 'Sortie', 0.2);
    expect(issue.ok ? issue.value.articles[0].quantite : issue.error).toBe(0);
  });

  it('trims the reason and leaves the other articles as they are', () => {
    const autre = article({ id: 'a2', code: 'STK-0002' });
    const issue = mouvoir([article(), autre], 'Entrée', 1, '  Réception  ');
    if (!issue.ok) throw new Error(issue.error);
    expect(issue.value.mouvement.motif).toBe('Réception');
    expect(issue.value.articles[1]).toBe(autre);
  });
});

describe('arrondirQuantite', () => {
  it.each([
    { valeur: 0.1 + 0.2, attendu: 0.3 },
    { valeur: 1e-7, attendu: 0 },
    { valeur: -1e-12, attendu: 0 },
    { valeur: 2500.123456, attendu: 2500.123456 },
  ])('$valeur becomes $attendu', ({ valeur, attendu }) => {
    expect(Object.is(arrondirQuantite(valeur), attendu)).toBe(true);
  });
});

describe('estEnAlerte', () => {
  it.each([
    { seuil: 0, quantite: 0, alerte: false },
    { seuil: 10, quantite: 10, alerte: true },
    { seuil: 10, quantite: 10.01, alerte: false },
    { seuil: 5, quantite: 2, alerte: true },
    { seuil: '5', quantite: '5', alerte: true },
    { seuil: 5, quantite: 'inconnue', alerte: false },
  ])('threshold $seuil with balance $quantite: $alerte', ({ seuil, quantite, alerte }) => {
    expect(estEnAlerte({ seuilAlerte: seuil as number, quantite: quantite as number })).toBe(alerte);
  });
});

describe('article dialog', () => {
  it.each([{ champs: { produit: '   ' } }, { champs: { quantite: -1 } }, { champs: { seuilAlerte: Number.NaN } }])(
    'refuses $champs',
    ({ champs }) => {
      expect(valeursArticle(formulaire(champs))).toEqual({ ok: false, error: 'Vérifiez le produit et les quantités.' });
    },
  );

  it('creates an article with a quantity and its "Stock initial" movement, in stored property order', () => {
    const lu = valeursArticle(formulaire({ produit: '  Riz ', quantite: 25 }));
    if (!lu.ok) throw new Error(lu.error);
    const { articles, mouvements } = creerArticle(
      lu.value,
      [article({ code: 'STK-0007' })],
      [],
      { article: 'n', mouvement: 'm' },
      maintenant,
    );
    expect(Object.keys(articles[0])).toEqual([
      'produit',
      'categorie',
      'quantite',
      'unite',
      'emplacement',
      'seuilAlerte',
      'observations',
      'id',
      'code',
      'createdAt',
    ]);
    expect(articles[0]).toMatchObject({ produit: 'Riz', code: 'STK-0008', quantite: 25 });
    expect(mouvements).toEqual([
      {
        id: 'm',
        stockId: 'n',
        stockCode: 'STK-0008',
        produit: 'Riz',
        type: 'Entrée',
        quantite: 25,
        avant: 0,
        apres: 25,
        motif: 'Stock initial',
        createdAt: '2026-03-01T10:00:00.000Z',
      },
    ]);
  });

  it('creates an article of 0 without any movement', () => {
    const { mouvements } = creerArticle(formulaire(), [], [], { article: 'n', mouvement: 'm' }, maintenant);
    expect(mouvements).toEqual([]);
  });

  it('keeps the stored balance and extra properties when editing, and refuses a unit change', () => {
    const stocke = { ...article({ quantite: 7 }), lot: 'B12' } as ArticleStock;
    const modifie = modifierArticle(formulaire({ produit: 'Mil local', quantite: 999 }), stocke, [stocke]);
    expect(modifie).toEqual({ ok: true, value: [{ ...stocke, produit: 'Mil local', quantite: 7 }] });
    expect(modifierArticle(formulaire({ unite: 'tonnes' }), stocke, [stocke])).toEqual({
      ok: false,
      error: 'Changement d’unité interdit : créez une nouvelle fiche pour éviter une incohérence d’historique.',
    });
    expect(modifierArticle(formulaire(), article(), [stocke])).toEqual({ ok: false, error: 'Article introuvable' });
  });
});

describe('lists', () => {
  it('searches code, product, category, unit, place and observations', () => {
    const articles = [
      article({ id: '1', categorie: 'Intrant', produit: 'Engrais NPK' }),
      article({ id: '2', emplacement: 'Magasin de Kollo' }),
      article({ id: '3', categorie: 'Intrant', produit: 'Semences' }),
    ];
    expect(filtrerArticles(articles, ' INTRANT ').map((a) => a.id)).toEqual(['1', '3']);
    expect(filtrerArticles(articles, 'kollo').map((a) => a.id)).toEqual(['2']);
    expect(filtrerArticles(articles, '').length).toBe(3);
  });

  it('keeps only the movements of the given articles, in order', () => {
    const mouvements = [
      { id: 'x', stockId: 'b' },
      { id: 'y', stockId: 'a1' },
    ] as MouvementStock[];
    expect(mouvementsDesArticles(mouvements, [article()]).map((m) => m.id)).toEqual(['y']);
  });
});
