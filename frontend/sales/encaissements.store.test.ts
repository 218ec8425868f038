import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';
import type { Vente } from '../data/typesCommerciaux';
import { enregistrerEncaissement } from './encaissements.store';
import { lireEncaissements, lireOperationsFinancieres } from './journalEncaissement';

const JOURNAL = 'tivoro-encaissement-journal-16f1';
const PAIEMENTS = 'tivoro-commercialisation-encaissements-v1';
const FINANCES = 'tivoro-finances-v1';
const INCOMPLET = 'Enregistrement incomplet : fermez puis rouvrez TIVORO pour reprise, sans revalider';

const vente = { id: 'v1', code: 'VTE-0001', client: 'Alpha', total: 25000 } as Vente;
const depense = { id: 'f0', code: 'FIN-0003', type: 'Dépense', montant: 500 };
const maintenant = new Date('2026-03-02T09:00:00.000Z');
const saisie = { montant: 10000, mode: 'Espèces', date: '2026-03-02' };

let compteur = 0;
const nouvelId = () => `id-${++compteur}`;

afterEach(() => {
  installerStockage(null);
  compteur = 0;
});

const lire = (s: StockageDeTest, cle: string): unknown => JSON.parse(s.donnees.get(cle) ?? 'null');

describe('confirming a payment', () => {
  it('numbers REC-0001 beside harvest codes, writes both registers in front of every stored entry, removes the journal', () => {
    const malforme = { id: 'p0', venteId: 'v1', financeId: 'fx', montant: '500' };
    const stockage = installerStockageDeTest({
      'tivoro-recoltes-v1': JSON.stringify([{ id: 'r', code: 'REC-0040' }]),
      [PAIEMENTS]: JSON.stringify([malforme, null]),
      [FINANCES]: JSON.stringify([depense, 'pas une écriture']),
    });
    const issue = enregistrerEncaissement(saisie, vente, nouvelId, maintenant);
    if (!issue.ok) throw new Error(issue.error);
    const { paiement, encaissements, operations } = issue.value;
    expect(paiement).toMatchObject({ code: 'REC-0001', financeId: 'id-2', financeCode: 'FIN-0004' });
    expect(lire(stockage, PAIEMENTS)).toEqual([paiement, malforme, null]);
    expect(lire(stockage, FINANCES)).toEqual([
      expect.objectContaining({ id: 'id-2', code: 'FIN-0004', libelle: 'Encaissement REC-0001 · VTE-0001 · Alpha' }),
      depense,
      'pas une écriture',
    ]);
    expect(stockage.donnees.has(JOURNAL)).toBe(false);
    expect(encaissements).toEqual([paiement]);
    expect(operations).toEqual(lire(stockage, FINANCES));
  });

  it.each([
    {
      cas: 'a pending journal',
      cles: { [JOURNAL]: '{}' },
      saisie,
      message: 'Reprise en attente : redémarrez avant un autre paiement',
    },
    {
      cas: 'a payment register that is not an array',
      cles: { [PAIEMENTS]: '{"id":"p"}' },
      saisie,
      message: 'Registre des encaissements illisible : enregistrement refusé pour protéger les données enregistrées.',
    },
    {
      cas: 'an amount above the balance left by the stored payments',
      cles: { [PAIEMENTS]: JSON.stringify([{ id: 'p', venteId: 'v1', financeId: 'f', montant: 20000 }]) },
      saisie,
      message: 'Montant refusé : vérifiez le solde restant',
    },
    {
      cas: 'a day that is not in the calendar',
      cles: {},
      saisie: { ...saisie, date: '2025-02-30' },
      message: 'Date de paiement invalide',
    },
    { cas: 'a finance register that is not JSON', cles: { [FINANCES]: '[{' }, saisie, message: INCOMPLET },
  ])('refuses $cas and writes nothing', ({ cles, saisie: saisieDuCas, message }) => {
    const stockage = installerStockageDeTest(cles);
    expect(enregistrerEncaissement(saisieDuCas, vente, nouvelId, maintenant)).toEqual({ ok: false, error: message });
    expect(stockage.instantane()).toEqual(cles);
  });

  it.each([
    { refusee: JOURNAL, journal: false, paiements: 0, finances: 1 },
    { refusee: PAIEMENTS, journal: true, paiements: 0, finances: 1 },
    { refusee: FINANCES, journal: true, paiements: 1, finances: 1 },
  ])(
    'after a refused write of $refusee, the next start completes it with each entry once',
    ({ refusee, journal, paiements, finances }) => {
      const stockage = installerStockageDeTest({ [FINANCES]: JSON.stringify([depense]) });
      stockage.refuser.add(refusee);
      expect(enregistrerEncaissement(saisie, vente, nouvelId, maintenant)).toEqual({ ok: false, error: INCOMPLET });
      expect(stockage.donnees.has(JOURNAL)).toBe(journal);
      expect(((lire(stockage, PAIEMENTS) as unknown[] | null) ?? []).length).toBe(paiements);
      expect((lire(stockage, FINANCES) as unknown[]).length).toBe(finances);
      if (journal) {
        expect(enregistrerEncaissement(saisie, vente, nouvelId, maintenant)).toEqual({
          ok: false,
          error: 'Reprise en attente : redémarrez avant un autre paiement',
        });
      }

      stockage.refuser.clear();
      const attendus = journal ? 1 : 0;
      expect(lireEncaissements()).toHaveLength(attendus);
      expect(lireOperationsFinancieres().liste).toHaveLength(1 + attendus);
      expect(stockage.donnees.has(JOURNAL)).toBe(false);
    },
  );

  it('leaves both registers complete when only the removal of the journal is refused', () => {
    const stockage = installerStockageDeTest();
    const retirer = stockage.removeItem;
    stockage.removeItem = (cle) => {
      if (cle === JOURNAL) throw new DOMException('refus', 'SecurityError');
      retirer(cle);
    };
    expect(enregistrerEncaissement(saisie, vente, nouvelId, maintenant)).toEqual({ ok: false, error: INCOMPLET });
    expect(lire(stockage, PAIEMENTS)).toHaveLength(1);
    expect(lire(stockage, FINANCES)).toHaveLength(1);
    stockage.removeItem = retirer;
    expect(lireEncaissements()).toHaveLength(1);
    expect(lire(stockage, FINANCES)).toHaveLength(1);
    expect(stockage.donnees.has(JOURNAL)).toBe(false);
  });

  it('stores the journal as {paiement, operation}', () => {
    const stockage = installerStockageDeTest();
    stockage.refuser.add(PAIEMENTS);
    enregistrerEncaissement(saisie, vente, nouvelId, maintenant);
    const journal = lire(stockage, JOURNAL) as Record<string, Record<string, unknown>>;
    expect(Object.keys(journal)).toEqual(['paiement', 'operation']);
    expect(journal.paiement.financeId).toBe(journal.operation.id);
  });
});
