import { describe, expect, it } from 'vitest';
import type { Encaissement, Vente } from '../data/typesCommerciaux';
import { echapperHtml, factureHtml, recuHtml } from './documents.rules';

const vente: Vente = {
  id: 'v1',
  code: 'VTE-0007',
  date: '2026-03-14',
  client: 'Alpha',
  stockId: 'a1',
  stockCode: 'STK-0001',
  produit: 'Mil',
  quantite: 2.5,
  unite: 'kg',
  prixUnitaire: 1001,
  total: 2954,
  paiement: 'Mobile Money',
  createdAt: '2026-03-14T10:00:00.000Z',
  fiscal: {
    pays: 'Niger',
    identifiantFiscal: 'NIF-77',
    ht: 2503,
    taxes: [
      { nom: 'TVA', taux: 18, montant: 451 },
      { nom: 'Taxe locale', taux: 0.5, montant: 13 },
    ],
    ttc: 2967,
  },
};

function page(html: string): Document {
  return new DOMParser().parseFromString(html, 'text/html');
}
const texteDe = (document: Document, selecteur: string) =>
  [...document.querySelectorAll(selecteur)].map((element) => element.textContent?.replace(/\s/g, ' ').trim());

it('echapperHtml replaces the five characters, "&" first, and prints nothing for an absent value', () => {
  expect(echapperHtml(`<b>A & "B"</b> l'été`)).toBe('&lt;b&gt;A &amp; &quot;B&quot;&lt;/b&gt; l&#039;été');
  expect(echapperHtml('&lt;')).toBe('&amp;lt;');
  expect(echapperHtml(undefined)).toBe('');
  expect(echapperHtml(null)).toBe('');
  expect(echapperHtml(12.5)).toBe('12.5');
});

describe('the invoice', () => {
  it('lays out a sale with taxes: pre-tax amount, one line per tax in order, total, country and identifier', () => {
    const html = factureHtml(vente, 'Facture', 'Coopérative de Kollo');
    expect(html.startsWith('<!doctype html>')).toBe(true);
    const d = page(html);
    expect(d.documentElement.lang).toBe('fr');
    expect(d.title).toBe('Facture VTE-0007');
    expect(d.querySelector('meta[name="viewport"]')?.getAttribute('content')).toBe(
      'width=device-width,initial-scale=1',
    );
    expect(texteDe(d, '.brand')).toEqual(['Coopérative de Kollo']);
    expect(texteDe(d, '.sub')).toEqual(['Document commercial établi hors connexion']);
    expect(texteDe(d, '.document-title h1')).toEqual(['FACTURE']);
    expect(texteDe(d, '.caption')).toEqual(['Client', 'Référence et date']);
    expect(texteDe(d, '.client-name')).toEqual(['Alpha']);
    expect(texteDe(d, 'th')).toEqual(['Produit', 'Quantité', 'Prix unitaire', 'Montant HT']);
    expect(texteDe(d, 'td')).toEqual(['Mil', '2.5 kg', '1 001 FCFA', '2 503 FCFA']);
    expect(texteDe(d, '.amount-row')).toEqual([
      'Montant hors taxes2 503 FCFA',
      'TVA (18 %)451 FCFA',
      'Taxe locale (0.5 %)13 FCFA',
    ]);
    expect(texteDe(d, '.grand-total')).toEqual(['TOTAL TTC2 954 FCFA']);
    expect(texteDe(d, '.extra p')).toEqual([
      'Mode de paiement déclaré : Mobile Money',
      'Pays : Niger',
      'Identifiant fiscal déclaré lors de la vente : NIF-77',
    ]);
    expect(texteDe(d, 'footer')[0]).toBe(
      "Document établi à partir de la vente VTE-0007. Il ne constitue pas une preuve d'encaissement et ne crée aucune écriture dans Finances. Document commercial non certifié SECeF/DGI. Les taxes déclarées doivent être vérifiées selon la réglementation applicable. Ne remplace pas une facture fiscale certifiée.",
    );
  });

  it('notes an empty tax list and leaves out an empty identifier', () => {
    const d = page(
      factureHtml(
        { ...vente, total: 2503, fiscal: { ...vente.fiscal!, identifiantFiscal: '', taxes: [], ttc: 2503 } },
        'Facture',
        '',
      ),
    );
    expect(texteDe(d, '.brand')).toEqual(['TIVORO Quorel']);
    expect(texteDe(d, '.note')).toEqual(['Aucune taxe appliquée à cette vente.']);
    expect(texteDe(d, '.grand-total')).toEqual(['TOTAL TTC2 503 FCFA']);
    expect(texteDe(d, '.extra p')).toEqual(['Mode de paiement déclaré : Mobile Money', 'Pays : Niger']);
  });

  it('prints a sale without breakdown as a historical one, with neither country nor identifier', () => {
    const { fiscal: _fiscal, ...historique } = vente;
    const d = page(factureHtml({ ...historique, total: 5000 }, 'Facture', 'Coopérative de Kollo'));
    expect(texteDe(d, 'th')[3]).toBe('Montant HT / initial');
    expect(texteDe(d, 'td')[3]).toBe('5 000 FCFA');
    expect(texteDe(d, '.amount-row')).toEqual([]);
    expect(texteDe(d, '.note')).toEqual([
      'Vente historique : aucune ventilation fiscale enregistrée. Montant d’origine conservé.',
    ]);
    expect(texteDe(d, '.grand-total')).toEqual(['TOTAL HISTORIQUE5 000 FCFA']);
    expect(texteDe(d, '.extra p')).toEqual(['Mode de paiement déclaré : Mobile Money']);
  });

  it.each([
    { cas: 'a breakdown that is a text', fiscal: 'abc', notes: 1, lignes: [] },
    { cas: 'a breakdown that is null', fiscal: null, notes: 1, lignes: [] },
    {
      cas: 'a tax list holding other elements',
      fiscal: { ...vente.fiscal, taxes: [null, 'TVA', { nom: 'TVA', taux: 18, montant: 451 }] },
      notes: 0,
      lignes: ['Montant hors taxes2 503 FCFA', 'TVA (18 %)451 FCFA'],
    },
    {
      cas: 'a tax list that is no list',
      fiscal: { ...vente.fiscal, taxes: 'TVA' },
      notes: 1,
      lignes: ['Montant hors taxes2 503 FCFA'],
    },
  ])('prints a sale with $cas as stored, without failing', ({ fiscal, notes, lignes }) => {
    const d = page(factureHtml({ ...vente, fiscal } as unknown as Vente, 'Facture', ''));
    expect(texteDe(d, '.note')).toHaveLength(notes);
    expect(texteDe(d, '.amount-row').slice(0, 2)).toEqual(lignes);
    expect(texteDe(d, '.grand-total')[0]).toMatch(/2 954 FCFA$/);
  });

  it('shows names holding markup as typed, without changing the structure', () => {
    const client = `<b>A & "B"</b>`;
    const produit = `Mil </td><script>alert('x')</script>`;
    const d = page(factureHtml({ ...vente, client, produit }, 'Facture', `<i>Org</i>`));
    expect(texteDe(d, '.client-name')).toEqual([client]);
    expect(texteDe(d, 'td')[0]).toBe(produit);
    expect(texteDe(d, '.brand')).toEqual(['<i>Org</i>']);
    expect(d.querySelectorAll('script, b, i')).toHaveLength(0);
  });
});

describe('the receipt', () => {
  const paiement: Encaissement = {
    id: 'p1',
    code: 'REC-0002',
    venteId: 'v1',
    venteCode: 'VTE-0007',
    montant: 15000,
    mode: 'Espèces',
    date: '2025-03-14',
    createdAt: '2026-03-14T10:00:00.000Z',
    financeId: 'f1',
    financeCode: 'FIN-0002',
  };

  it('lists the payment against its sale, with the balance it is given and the date as stored', () => {
    const html = recuHtml(paiement, { ...vente, total: 30000 }, 5000, '');
    expect(html.startsWith('<!doctype html>')).toBe(true);
    const d = page(html);
    expect(d.title).toBe('REC-0002');
    expect(d.querySelector('meta[name="viewport"]')).toBeNull();
    expect(texteDe(d, 'header strong')).toEqual(['TIVORO Quorel']);
    expect(texteDe(d, 'h1')).toEqual(['REÇU D’ENCAISSEMENT']);
    expect(
      [...d.querySelectorAll('tr')].map((ligne) => [...ligne.cells].map((c) => c.textContent?.replace(/\s/g, ' '))),
    ).toEqual([
      ['Facture liée', 'VTE-0007'],
      ['Client', 'Alpha'],
      ['Date du versement', '2025-03-14'],
      ['Mode', 'Espèces'],
      ['Montant encaissé', '15 000 FCFA'],
      ['Total de la facture', '30 000 FCFA'],
      ['Solde après ce versement', '5 000 FCFA'],
    ]);
    expect(d.querySelector('.total')?.textContent?.replace(/\s/g, ' ')).toBe('15 000 FCFA');
    expect(texteDe(d, 'footer')).toEqual([
      'Reçu du versement REC-0002, et non de la totalité de la facture sauf si son solde est nul. Document commercial non certifié SECeF/DGI.',
    ]);
  });
});
