import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { lireClients, lireVentes } from './commercialisation.store';
import { chargerParametresFiscaux } from './fiscalite.store';
import { lireEncaissements, lireOperationsFinancieres, reprendreJournalEncaissement } from './journalEncaissement';

const JOURNAL = 'tivoro-encaissement-journal-16f1';
const PAIEMENTS = 'tivoro-commercialisation-encaissements-v1';
const FINANCES = 'tivoro-finances-v1';
const FISCALITE = 'tivoro-commercialisation-fiscalite-v1';

const paiement = {
  id: 'p1',
  code: 'REC-0001',
  venteId: 'v1',
  venteCode: 'VTE-0001',
  montant: 10000,
  mode: 'Espèces',
  date: '2026-03-02',
  createdAt: '2026-03-02T09:00:00.000Z',
  financeId: 'f1',
  financeCode: 'FIN-0004',
};
const operation = {
  id: 'f1',
  code: 'FIN-0004',
  type: 'Recette',
  dateOperation: '2026-03-02',
  libelle: 'Encaissement REC-0001 · VTE-0001 · Alpha',
  categorie: 'Vente',
  montant: 10000,
  modePaiement: 'Espèces',
  observations: '',
  createdAt: '2026-03-02T09:00:00.000Z',
};
const ancienne = { id: 'f0', code: 'FIN-0003', type: 'Dépense', montant: 500 };
const journal = JSON.stringify({ paiement, operation });

afterEach(() => installerStockage(null));

const lire = (s: ReturnType<typeof installerStockageDeTest>, cle: string): unknown =>
  JSON.parse(s.donnees.get(cle) ?? 'null');

describe('payment journal replay', () => {
  it.each([
    { cas: 'nothing written yet', paiements: [], finances: [ancienne] },
    { cas: 'the payment stored, its income entry missing', paiements: [paiement], finances: [ancienne] },
    { cas: 'both stored, journal still there', paiements: [paiement], finances: [operation, ancienne] },
  ])('completes a payment interrupted with $cas, each entry once', ({ paiements, finances }) => {
    const stockage = installerStockageDeTest({
      [JOURNAL]: journal,
      [PAIEMENTS]: JSON.stringify(paiements),
      [FINANCES]: JSON.stringify(finances),
    });
    expect(lireEncaissements()).toEqual([paiement]);
    expect(lire(stockage, FINANCES)).toEqual([operation, ancienne]);
    expect(stockage.donnees.has(JOURNAL)).toBe(false);
    const apres = stockage.instantane();
    reprendreJournalEncaissement();
    expect(stockage.instantane()).toEqual(apres);
  });

  it.each([
    {
      cas: 'financeId differs from the entry id',
      texte: JSON.stringify({ paiement: { ...paiement, financeId: 'autre' }, operation }),
      erreur: "Journal d'encaissement invalide : intervention requise",
    },
    {
      cas: 'the payment has no id',
      texte: JSON.stringify({ paiement: { ...paiement, id: '' }, operation }),
      erreur: "Journal d'encaissement invalide : intervention requise",
    },
    { cas: 'the journal is not JSON', texte: '{', erreur: "Journal d'encaissement illisible : intervention requise" },
  ])('refuses a journal where $cas; loaders read empty, nothing changes', ({ texte, erreur }) => {
    const stockage = installerStockageDeTest({ [JOURNAL]: texte, [FINANCES]: JSON.stringify([ancienne]) });
    const avant = stockage.instantane();
    expect(() => reprendreJournalEncaissement()).toThrow(erreur);
    expect(lireEncaissements()).toEqual([]);
    expect(lireOperationsFinancieres()).toEqual({ liste: [], illisible: true });
    expect(stockage.instantane()).toEqual(avant);
  });

  it('stops on a finance register that is not an array', () => {
    const stockage = installerStockageDeTest({ [JOURNAL]: journal, [FINANCES]: '{"a":1}' });
    const avant = stockage.instantane();
    expect(() => reprendreJournalEncaissement()).toThrow('Registre invalide : reprise interrompue');
    expect(stockage.instantane()).toEqual(avant);
  });

  it('leaves the journal pending when a write is refused', () => {
    const stockage = installerStockageDeTest({ [JOURNAL]: journal });
    stockage.refuser.add(FINANCES);
    expect(lireOperationsFinancieres().illisible).toBe(true);
    expect(stockage.donnees.has(JOURNAL)).toBe(true);
    stockage.refuser.clear();
    expect(lireOperationsFinancieres()).toEqual({ liste: [operation], illisible: false });
    expect(lire(stockage, PAIEMENTS)).toEqual([paiement]);
  });
});

describe('lireOperationsFinancieres', () => {
  it.each([
    { texte: undefined, attendu: { liste: [], illisible: false } },
    { texte: '', attendu: { liste: [], illisible: false } },
    { texte: '[{"id":"x"}]', attendu: { liste: [{ id: 'x' }], illisible: false } },
    { texte: '{"id":"x"}', attendu: { liste: [], illisible: true } },
    { texte: 'null', attendu: { liste: [], illisible: true } },
    { texte: 'pas du JSON', attendu: { liste: [], illisible: true } },
  ])('reads $texte', ({ texte, attendu }) => {
    installerStockageDeTest(texte === undefined ? {} : { [FINANCES]: texte });
    expect(lireOperationsFinancieres()).toEqual(attendu);
  });
});

describe('lireEncaissements keeps only payments that can be counted', () => {
  it('filters by the types of id, venteId, financeId and montant', () => {
    const entrees = [
      paiement,
      { ...paiement, id: 'p2', montant: '10000' },
      { ...paiement, id: 'p3', montant: 0 },
      { ...paiement, id: 'p4', montant: 2.5 },
      { ...paiement, id: 'p5', montant: 2 ** 53 },
      { ...paiement, id: 'p6', venteId: 7 },
      { ...paiement, id: 'p7', financeId: null },
      null,
      'texte',
    ];
    installerStockageDeTest({ [PAIEMENTS]: JSON.stringify(entrees) });
    expect(lireEncaissements().map((p) => p.id)).toEqual(['p1']);
  });
});

describe('lireClients and lireVentes', () => {
  it.each([undefined, '', 'abc', '{"a":1}', 'null'])('read %j as an empty list', (texte) => {
    const cles = ['tivoro-commercialisation-clients-v1', 'tivoro-commercialisation-ventes-v1'];
    installerStockageDeTest(texte === undefined ? {} : Object.fromEntries(cles.map((c) => [c, texte])));
    expect(lireClients()).toEqual([]);
    expect(lireVentes()).toEqual([]);
  });
});

describe('chargerParametresFiscaux', () => {
  const defauts = { pays: 'Niger', identifiantFiscal: '', taxes: [] };
  it.each([
    { cas: 'absent', texte: undefined, attendu: defauts },
    { cas: 'not JSON', texte: '{', attendu: defauts },
    { cas: 'a number', texte: '12', attendu: defauts },
    { cas: 'an array', texte: '[1]', attendu: defauts },
    {
      cas: 'taxes with bad rates',
      texte: JSON.stringify({
        pays: 'Mali',
        identifiantFiscal: 'NIF-1',
        taxes: [
          { id: 'a', nom: 'TVA', taux: 19 },
          { id: 'b', nom: 'Texte', taux: '18' },
          { id: 'c', nom: 'Négatif', taux: -1 },
          { id: 'd', nom: 'Trop', taux: 100.5 },
          { id: 'e', nom: 'Zéro', taux: 0 },
          { id: 'f', nom: 'Cent', taux: 100 },
          { id: 'g', taux: 5 },
        ],
      }),
      attendu: {
        pays: 'Mali',
        identifiantFiscal: 'NIF-1',
        taxes: [
          { id: 'a', nom: 'TVA', taux: 19 },
          { id: 'e', nom: 'Zéro', taux: 0 },
          { id: 'f', nom: 'Cent', taux: 100 },
        ],
      },
    },
    { cas: 'fields of the wrong type', texte: '{"pays":3,"identifiantFiscal":null,"taxes":"x"}', attendu: defauts },
  ])('$cas', ({ texte, attendu }) => {
    installerStockageDeTest(texte === undefined ? {} : { [FISCALITE]: texte });
    expect(chargerParametresFiscaux()).toEqual(attendu);
  });
});
