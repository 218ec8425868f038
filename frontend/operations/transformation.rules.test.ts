import { describe, expect, it } from 'vitest';
import { failure, success } from '../data/resultat';
import {
  entreeSortie,
  estLotTransformation,
  formulaireDeLot,
  lotTransformationParDefaut,
  verifierLot,
  rendementLot,
  type FormulaireLot,
} from './transformation.rules';

const formulaire = (champs: Partial<FormulaireLot> = {}) => ({
  ...lotTransformationParDefaut('2026-04-01'),
  reference: 'TR-1',
  matiere: 'Mangue fraîche',
  produitFini: 'Mangue séchée',
  ...champs,
});

describe('verifierLot', () => {
  it.each([
    { cas: 'a quantity with a space and a comma', champs: { quantiteEntree: '1 000,5' }, attendu: null },
    { cas: 'a quantity of 0', champs: { quantiteEntree: '0', quantiteSortie: '0' }, attendu: null },
    { cas: 'a quantity of blanks', champs: { quantiteEntree: '   ' }, attendu: null },
    {
      cas: 'an input quantity with letters',
      champs: { quantiteEntree: '12abc' },
      attendu: 'La quantité entrante doit être un nombre positif ou nul.',
    },
    {
      cas: 'a negative output quantity',
      champs: { quantiteSortie: '-3' },
      attendu: 'La quantité sortante doit être un nombre positif ou nul.',
    },
    {
      cas: 'both wrong: the input is told first',
      champs: { quantiteEntree: '-1', quantiteSortie: 'x' },
      attendu: 'La quantité entrante doit être un nombre positif ou nul.',
    },
    {
      cas: 'a reference of blanks, even with a wrong quantity',
      champs: { reference: '  ', quantiteEntree: 'x' },
      attendu: 'Renseignez la date, la référence, la matière première et le produit fini.',
    },
    {
      cas: 'an empty date',
      champs: { date: '' },
      attendu: 'Renseignez la date, la référence, la matière première et le produit fini.',
    },
  ])('$cas', ({ champs, attendu }) => {
    expect(verifierLot(formulaire(champs))).toEqual(attendu === null ? success(undefined) : failure(attendu));
  });
});

it.each([
  { entree: '100', sortie: '25', attendu: '25 %' },
  { entree: '3', sortie: '2', attendu: '66,67 %' },
  { entree: '100', sortie: '120', attendu: '120 %' },
  { entree: '200', sortie: '', attendu: '0 %' },
  { entree: '1 000', sortie: '12 500', attendu: '1\u202f250 %' },
  { entree: '', sortie: '5', attendu: '—' },
  { entree: '0', sortie: '5', attendu: '—' },
  { entree: '   ', sortie: '5', attendu: '—' },
  { entree: '10', sortie: 'abc', attendu: '—' },
  { entree: undefined, sortie: undefined, attendu: '—' },
])('rendementLot: $entree → $sortie gives $attendu', ({ entree, sortie, attendu }) => {
  expect(rendementLot({ quantiteEntree: entree, quantiteSortie: sortie })).toBe(attendu);
});

describe('a lot written by other means', () => {
  const lot = { id: 'x', reference: 'R', matiere: 'M', produitFini: 'P', statut: 'Annulée', quantiteEntree: 12 };

  it('passes the check when its checked fields are texts, and only then', () => {
    expect(estLotTransformation(lot)).toBe(true);
    expect(estLotTransformation({ ...lot, statut: 3 })).toBe(false);
    expect(estLotTransformation({ ...lot, reference: null })).toBe(false);
  });

  it('is shown with its stored text and "—" for what it lacks, and opens in the form as text', () => {
    expect(entreeSortie(lot)).toBe('12 / — ');
    expect(formulaireDeLot(lot)).toEqual({
      ...lotTransformationParDefaut(''),
      reference: 'R',
      matiere: 'M',
      produitFini: 'P',
      statut: 'Annulée',
      quantiteEntree: '12',
      unite: '',
    });
  });
});
