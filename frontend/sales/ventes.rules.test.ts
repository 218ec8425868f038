import { describe, expect, it } from 'vitest';
import type { ArticleStock } from '../data/types';
import type { ParametresFiscaux, Vente } from '../data/typesCommerciaux';
import { articlesVendables, preparerVente, type SaisieVente, type VentePreparee } from './ventes.rules';
import { articleDeTest as article } from '../data/articleDeTest';

const maintenant = new Date('2026-03-14T23:30:00.000Z');
const ids = { vente: 'v-new', mouvement: 'm-new' };
const sansTaxe: ParametresFiscaux = { pays: 'Niger', identifiantFiscal: '', taxes: [] };
const saisie = (champs: Partial<SaisieVente>): SaisieVente => ({
  client: 'Alpha',
  articleId: 'a1',
  quantite: 1,
  prixUnitaire: 1000,
  paiement: 'Espèces',
  ...champs,
});

function vendre(
  champs: Partial<SaisieVente>,
  registres: { articles?: ArticleStock[]; ventes?: Vente[]; parametres?: ParametresFiscaux; cochees?: string[] } = {},
) {
  return preparerVente(
    saisie(champs),
    {
      articles: registres.articles ?? [article({})],
      ventes: registres.ventes ?? [],
      parametres: registres.parametres ?? sansTaxe,
      taxesCochees: registres.cochees ?? [],
    },
    ids,
    maintenant,
  );
}

function reussie(issue: ReturnType<typeof vendre>): VentePreparee {
  if (!issue.ok) throw new Error(issue.error);
  return issue.value;
}

/** The article list as the sale leaves it. */
const apresVente = (articles: ArticleStock[], { mouvement }: VentePreparee) =>
  articles.map((a) => (a.id === mouvement.stockId ? { ...a, quantite: mouvement.apres } : a));

describe('preparerVente', () => {
  it('sells the whole balance down to 0 with one "Sortie" and the sale, fields in stored order', () => {
    const issue = reussie(
      preparerVente(
        saisie({ client: '  Alpha ', articleId: 'a1', quantite: 10, prixUnitaire: 250 }),
        {
          articles: [article({ id: 'a2', code: 'STK-0002' }), article({})],
          ventes: [],
          parametres: sansTaxe,
          taxesCochees: [],
        },
        ids,
        maintenant,
      ),
    );
    expect(Object.entries(issue.mouvement)).toEqual([
      ['id', 'm-new'],
      ['stockId', 'a1'],
      ['stockCode', 'STK-0001'],
      ['produit', 'Mil'],
      ['type', 'Sortie'],
      ['quantite', 10],
      ['avant', 10],
      ['apres', 0],
      ['motif', 'Vente VTE-0001 · Alpha'],
      ['createdAt', '2026-03-14T23:30:00.000Z'],
    ]);
    expect(Object.keys(issue.vente)).toEqual([
      'id',
      'code',
      'date',
      'client',
      'stockId',
      'stockCode',
      'produit',
      'quantite',
      'unite',
      'prixUnitaire',
      'total',
      'paiement',
      'createdAt',
      'fiscal',
    ]);
    expect(issue.vente).toMatchObject({ code: 'VTE-0001', date: '2026-03-14', client: 'Alpha', total: 2500 });
  });

  it('sells 0.1 then 0.2 out of 0.3 down to 0, never leaving a balance that cannot be sold', () => {
    const depart = [article({ quantite: 0.3 })];
    const premiere = reussie(vendre({ quantite: 0.1 }, { articles: depart }));
    expect(premiere.mouvement).toMatchObject({ avant: 0.3, apres: 0.2 });
    const seconde = reussie(
      vendre({ quantite: 0.2 }, { articles: apresVente(depart, premiere), ventes: [premiere.vente] }),
    );
    expect(seconde.mouvement).toMatchObject({ avant: 0.2, apres: 0 });
    expect(seconde.vente.code).toBe('VTE-0002');
    // A balance left unrounded by an older version is still sold in full as shown.
    const ancienne = reussie(vendre({ quantite: 0.2 }, { articles: [article({ quantite: 0.19999999999999998 })] }));
    expect(ancienne.mouvement.apres).toBe(0);
  });

  it.each([
    { cas: 'a quantity one hundredth above the balance', champs: { quantite: 10.01 } },
    { cas: 'a quantity of 0', champs: { quantite: 0 } },
    { cas: 'a negative quantity', champs: { quantite: -1 } },
    { cas: 'a client of spaces only', champs: { client: '   ' } },
    { cas: 'a negative price', champs: { prixUnitaire: -1 } },
    { cas: 'a price that is no number', champs: { prixUnitaire: Number.NaN } },
    { cas: 'no article chosen', champs: { articleId: '' } },
    { cas: 'an article that no longer exists', champs: { articleId: 'disparu' } },
  ])('refuses $cas', ({ champs }) => {
    expect(vendre(champs)).toEqual({ ok: false, error: 'Vente refusée : client, quantité, prix ou stock invalide' });
  });

  it.each([
    { cas: 'a text, though the dialog offers it', quantite: '5', offert: true },
    { cas: 'null', quantite: null, offert: false },
    { cas: 'missing', quantite: undefined, offert: false },
  ])('refuses an article whose balance is stored as $cas', ({ quantite, offert }) => {
    const stocke = article({ quantite: quantite as unknown as number });
    expect(articlesVendables([stocke, article({ id: 'a2', quantite: 0 })])).toEqual(offert ? [stocke] : []);
    expect(vendre({}, { articles: [stocke] })).toEqual({
      ok: false,
      error: 'Vente refusée : client, quantité, prix ou stock invalide',
    });
  });

  it('sells at a price of 0 for a total of 0, with no tax when none is ticked', () => {
    const parametres: ParametresFiscaux = { ...sansTaxe, taxes: [{ id: 'tva', nom: 'TVA', taux: 18 }] };
    const issue = reussie(vendre({ quantite: 3, prixUnitaire: 0 }, { parametres }));
    expect(issue.vente.total).toBe(0);
    expect(issue.vente.fiscal).toEqual({ pays: 'Niger', identifiantFiscal: '', ht: 0, taxes: [], ttc: 0 });
    expect(issue.mouvement).toMatchObject({ avant: 10, apres: 7 });
  });

  it('refuses an amount that is not a safe integer', () => {
    expect(vendre({ prixUnitaire: 2 ** 53 })).toEqual({ ok: false, error: 'Montant fiscal invalide' });
  });

  it('keeps the breakdown of its day: 2.5 × 1,001 with 18 % ticked gives 2,503 + 451 = 2,954', () => {
    const parametres: ParametresFiscaux = {
      pays: 'Niger',
      identifiantFiscal: 'NIF-1',
      taxes: [{ id: 'tva', nom: 'TVA', taux: 18 }],
    };
    const issue = reussie(vendre({ quantite: 2.5, prixUnitaire: 1001 }, { parametres, cochees: ['tva'] }));
    expect(issue.vente.total).toBe(2954);
    expect(issue.vente.fiscal).toEqual({
      pays: 'Niger',
      identifiantFiscal: 'NIF-1',
      ht: 2503,
      taxes: [{ nom: 'TVA', taux: 18, montant: 451 }],
      ttc: 2954,
    });
  });

  it.each([
    { codes: ['VTE-0009'], attendu: 'VTE-0010' },
    { codes: ['VTE-9999'], attendu: 'VTE-10000' },
    { codes: ['VTE-ABCD'], attendu: 'VTE-0001' },
  ])('numbers the sale after $codes as $attendu', ({ codes, attendu }) => {
    const ventes = codes.map((code) => ({ code }) as Vente);
    expect(reussie(vendre({}, { ventes })).vente.code).toBe(attendu);
  });
});
