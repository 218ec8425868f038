import { afterEach, describe, expect, it } from 'vitest';
import { champ } from './champs';
import { ecrireAvecJournal, journalEnAttente, reprendreJournal, type DefinitionJournal } from './journal';
import { failure, success } from './resultat';
import { installerStockage } from './storage';
import { installerStockageDeTest } from './stockageDeTest';

// A change that adds one record to each of two registers, matched by `id`.
interface Changement {
  a: { id: string };
  b: { id: string };
}

class ErreurTest extends Error {}

const definition: DefinitionJournal<Changement> = {
  cle: 'journal',
  illisible: 'Journal illisible',
  valider: (valeur) =>
    typeof champ(champ(valeur, 'a'), 'id') === 'string' && typeof champ(champ(valeur, 'b'), 'id') === 'string'
      ? success(valeur as Changement)
      : failure('Journal invalide'),
  ecritures: [
    {
      cle: 'A',
      illisible: 'A illisible',
      element: (journal) => journal.a,
      estPresent: (stocke, journal) => champ(stocke, 'id') === journal.a.id,
    },
    {
      cle: 'B',
      illisible: 'B illisible',
      element: (journal) => journal.b,
      estPresent: (stocke, journal) => champ(stocke, 'id') === journal.b.id,
    },
  ],
  conflit: (journal, [, b]) =>
    b.some((stocke) => champ(stocke, 'id') === `autre-${journal.b.id}`) ? failure('Conflit') : success(undefined),
  erreur: (message) => new ErreurTest(message),
};

const changement: Changement = { a: { id: 'a1' }, b: { id: 'b1' } };
const JOURNAL = JSON.stringify(changement);

afterEach(() => installerStockage(null));

describe('ecrireAvecJournal', () => {
  it('adds each record at the head of its register and removes the journal', () => {
    const stockage = installerStockageDeTest({ A: '[{"id":"a0"}]' });
    expect(ecrireAvecJournal(definition, changement)).toEqual({
      ok: true,
      value: new Map([
        ['A', [{ id: 'a1' }, { id: 'a0' }]],
        ['B', [{ id: 'b1' }]],
      ]),
    });
    expect(stockage.instantane()).toEqual({ A: '[{"id":"a1"},{"id":"a0"}]', B: '[{"id":"b1"}]' });
  });

  it('writes nothing at all when the journal itself is refused', () => {
    const stockage = installerStockageDeTest({ A: '[]' });
    stockage.refuser.add('journal');
    expect(ecrireAvecJournal(definition, changement)).toEqual({
      ok: false,
      etape: 'journal',
      error: "Sauvegarde locale impossible. Vérifiez l'espace disponible.",
    });
    expect(stockage.instantane()).toEqual({ A: '[]' });
  });

  it('reads every register before writing any: an unreadable second one leaves the first as stored', () => {
    const stockage = installerStockageDeTest({ A: '[{"id":"a0"}]', B: '{"id":"b0"}' });
    expect(ecrireAvecJournal(definition, changement)).toEqual({ ok: false, etape: 'registres', error: 'B illisible' });
    expect(stockage.instantane()).toEqual({ A: '[{"id":"a0"}]', B: '{"id":"b0"}', journal: JOURNAL });
  });

  it('refuses a conflict before any register is written', () => {
    const stockage = installerStockageDeTest({ B: '[{"id":"autre-b1"}]' });
    expect(ecrireAvecJournal(definition, changement)).toEqual({ ok: false, etape: 'registres', error: 'Conflit' });
    expect(stockage.instantane()).toEqual({ B: '[{"id":"autre-b1"}]', journal: JOURNAL });
  });
});

describe('reprendreJournal', () => {
  it.each([
    { cas: 'the first register written', A: '[{"id":"a1"},{"id":"a0"}]', B: undefined },
    { cas: 'both registers written', A: '[{"id":"a1"},{"id":"a0"}]', B: '[{"id":"b1"}]' },
    { cas: 'nothing written yet', A: '[{"id":"a0"}]', B: undefined },
  ])('completes a change cut short after $cas, each record once, and again writes nothing', ({ A, B }) => {
    const stockage = installerStockageDeTest({ A, B, journal: JOURNAL });
    reprendreJournal(definition);
    const fini = { A: '[{"id":"a1"},{"id":"a0"}]', B: '[{"id":"b1"}]' };
    expect(stockage.instantane()).toEqual(fini);
    expect(journalEnAttente(definition)).toBe(false);

    // The same journal met again (its removal refused, say) finds every record in place.
    stockage.donnees.set('journal', JOURNAL);
    stockage.refuser.add('A').add('B');
    reprendreJournal(definition);
    expect(stockage.instantane()).toEqual(fini);
  });

  it('keeps the journal when a write is refused, and completes at the next start', () => {
    const stockage = installerStockageDeTest({ journal: JOURNAL });
    stockage.refuser.add('B');
    expect(() => reprendreJournal(definition)).toThrow(ErreurTest);
    expect(stockage.instantane()).toEqual({ A: '[{"id":"a1"}]', journal: JOURNAL });
    stockage.refuser.clear();
    reprendreJournal(definition);
    expect(stockage.instantane()).toEqual({ A: '[{"id":"a1"}]', B: '[{"id":"b1"}]' });
  });

  it.each([
    { cas: 'a journal that is not JSON', journal: '{"a":', message: 'Journal illisible' },
    { cas: 'a journal the definition refuses', journal: '{"a":{"id":"a1"}}', message: 'Journal invalide' },
    { cas: 'a conflict', journal: JOURNAL, message: 'Conflit', B: '[{"id":"autre-b1"}]' },
    { cas: 'an unreadable register', journal: JOURNAL, message: 'B illisible', B: 'pas du JSON' },
  ])('throws the definition’s error on $cas and changes nothing', ({ journal, message, B }) => {
    const stockage = installerStockageDeTest({ journal, B });
    const avant = stockage.instantane();
    expect(() => reprendreJournal(definition)).toThrow(new ErreurTest(message));
    expect(stockage.instantane()).toEqual(avant);
  });
});

describe('journalEnAttente', () => {
  it.each([
    { texte: undefined, attendu: false },
    { texte: '', attendu: false },
    { texte: 'pas du JSON', attendu: true },
  ])('a journal key holding $texte is pending: $attendu', ({ texte, attendu }) => {
    installerStockageDeTest({ journal: texte });
    expect(journalEnAttente(definition)).toBe(attendu);
  });
});
