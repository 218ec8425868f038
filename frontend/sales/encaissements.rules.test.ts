import { describe, expect, it } from 'vitest';
import type { Encaissement, Vente } from '../data/typesCommerciaux';
import {
  estDateCalendaire,
  etatPaiement,
  montantEncaisse,
  peutEncaisser,
  preparerEncaissement,
  verifierEncaissement,
  resteAPayer,
  soldeApresVersement,
} from './encaissements.rules';

const vente = (champs: Partial<Vente> = {}) =>
  ({ id: 'v1', code: 'VTE-0001', client: 'Alpha', total: 25000, ...champs }) as Vente;
const paiement = (id: string, montant: number, createdAt: string, venteId = 'v1') =>
  ({ id, venteId, montant, createdAt, financeId: `f-${id}` }) as Encaissement;

describe('the payment state of a sale', () => {
  it.each([
    { total: 25000, paye: 0, etat: 'À confirmer', reste: 25000, encaissable: true },
    { total: 25000, paye: 10000, etat: 'Partiellement payée', reste: 15000, encaissable: true },
    { total: 25000, paye: 25000, etat: 'Soldée', reste: 0, encaissable: false },
    { total: 0, paye: 0, etat: 'À confirmer', reste: 0, encaissable: false },
    { total: '25000', paye: 0, etat: 'À confirmer', reste: 0, encaissable: false },
  ])('total $total, paid $paye: $etat', ({ total, paye, etat, reste, encaissable }) => {
    const v = vente({ total: total as number });
    expect(etatPaiement(v, paye)).toBe(etat);
    expect(resteAPayer(v, paye)).toBe(reste);
    expect(peutEncaisser(v, paye)).toBe(encaissable);
  });

  it('sums only the payments of the sale', () => {
    const liste = [paiement('p1', 10000, 'a'), paiement('p2', 5000, 'b', 'v2'), paiement('p3', 2000, 'c')];
    expect(montantEncaisse(liste, 'v1')).toBe(12000);
    expect(montantEncaisse(liste, 'v9')).toBe(0);
  });
});

describe('estDateCalendaire', () => {
  it.each([
    ['2025-03-14', true],
    ['2024-02-29', true],
    ['2000-02-29', true],
    ['2025-02-30', false],
    ['2025-02-29', false],
    ['1900-02-29', false],
    ['2025-04-31', false],
    ['2025-13-01', false],
    ['2025-00-10', false],
    ['2025-01-00', false],
    ['2025-1-05', false],
    ['14/03/2025', false],
    ['', false],
  ])('%s: %s', (date, valide) => {
    expect(estDateCalendaire(date)).toBe(valide);
  });
});

describe('verifierEncaissement', () => {
  const deja = [paiement('p1', 10000, '2026-03-01T10:00:00.000Z')];
  it.each([
    { montant: 15000, date: '2026-03-02', refus: null },
    { montant: 15001, date: '2026-03-02', refus: 'Montant refusé : vérifiez le solde restant' },
    { montant: 0, date: '2026-03-02', refus: 'Montant refusé : vérifiez le solde restant' },
    { montant: 12.5, date: '2026-03-02', refus: 'Montant refusé : vérifiez le solde restant' },
    { montant: 15001, date: '2025-02-30', refus: 'Montant refusé : vérifiez le solde restant' },
    { montant: 100, date: '2025-02-30', refus: 'Date de paiement invalide' },
  ])('$montant on the date $date: $refus', ({ montant, date, refus }) => {
    const verifiee = verifierEncaissement({ montant, date, mode: 'Espèces' }, vente(), deja);
    expect(verifiee.ok ? null : verifiee.error).toBe(refus);
  });

  it('refuses any amount on a sale whose total is not a number', () => {
    expect(
      verifierEncaissement({ montant: 1, date: '2026-03-02', mode: 'Espèces' }, vente({ total: NaN }), []),
    ).toEqual({
      ok: false,
      error: 'Montant refusé : vérifiez le solde restant',
    });
  });
});

it('builds the payment and its protected income entry, fields in stored order', () => {
  const { paiement: p, operation } = preparerEncaissement(
    { montant: 10000, mode: 'Mobile Money', date: '2026-03-02' },
    vente(),
    { recu: 'REC-0001', finance: 'FIN-0007' },
    { paiement: 'p-new', operation: 'f-new' },
    new Date('2026-03-02T09:00:00.000Z'),
  );
  expect(Object.entries(p)).toEqual([
    ['id', 'p-new'],
    ['code', 'REC-0001'],
    ['venteId', 'v1'],
    ['venteCode', 'VTE-0001'],
    ['montant', 10000],
    ['mode', 'Mobile Money'],
    ['date', '2026-03-02'],
    ['createdAt', '2026-03-02T09:00:00.000Z'],
    ['financeId', 'f-new'],
    ['financeCode', 'FIN-0007'],
  ]);
  expect(Object.entries(operation)).toEqual([
    ['id', 'f-new'],
    ['code', 'FIN-0007'],
    ['type', 'Recette'],
    ['dateOperation', '2026-03-02'],
    ['libelle', 'Encaissement REC-0001 · VTE-0001 · Alpha'],
    ['categorie', 'Vente'],
    ['montant', 10000],
    ['modePaiement', 'Mobile Money'],
    ['observations', 'Versement confirmé REC-0001 pour VTE-0001 — écriture protégée'],
    ['createdAt', '2026-03-02T09:00:00.000Z'],
  ]);
});

describe('soldeApresVersement', () => {
  const a = paiement('a', 10000, '2026-03-01T10:00:00.000Z');
  const b = paiement('b', 15000, '2026-03-02T10:00:00.000Z');
  const c = paiement('c', 5000, '2026-03-03T10:00:00.000Z');
  const trente = vente({ total: 30000 });

  it.each([
    { ordre: 'newest first', liste: [c, b, a] },
    { ordre: 'oldest first', liste: [a, b, c] },
    { ordre: 'mixed, with another sale', liste: [b, paiement('x', 999, '2026-01-01T00:00:00.000Z', 'v2'), c, a] },
  ])('gives 20,000, 5,000 and 0 on a sale of 30,000, listed $ordre', ({ liste }) => {
    expect([a, b, c].map((p) => soldeApresVersement(p, trente, liste))).toEqual([20000, 5000, 0]);
  });

  it('does not count another payment confirmed at the same instant', () => {
    const jumeau = paiement('d', 7000, b.createdAt);
    expect(soldeApresVersement(b, trente, [a, b, jumeau])).toBe(5000);
  });
});
