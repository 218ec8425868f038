import { describe, expect, it } from 'vitest';
import { lotsUtilisables, rendementMoyen } from './rendement.rules';

describe('lotsUtilisables', () => {
  it.each([
    {
      cas: 'typed texts with grouping and a decimal comma',
      lot: { quantiteEntree: '1 000,5', quantiteSortie: '800', unite: 'kg' },
      lu: { entree: 1000.5, sortie: 800 },
    },
    {
      cas: 'a no-break space as the grouping',
      lot: { quantiteEntree: '2\u00a0000', quantiteSortie: '0', unite: 'kg' },
      lu: { entree: 2000, sortie: 0 },
    },
    {
      cas: 'stored numbers, an output above the input',
      lot: { quantiteEntree: 100, quantiteSortie: 120, unite: 'litres' },
      lu: { entree: 100, sortie: 120 },
    },
    {
      cas: 'a unit with blanks around it',
      lot: { quantiteEntree: 4, quantiteSortie: 1, unite: ' kg ' },
      lu: { entree: 4, sortie: 1 },
    },
  ])('reads $cas', ({ lot, lu }) => {
    expect(lotsUtilisables([lot])).toEqual([lu]);
  });

  it.each([
    { cas: 'an input of 0', lot: { quantiteEntree: '0', quantiteSortie: '5', unite: 'kg' } },
    { cas: 'a negative output', lot: { quantiteEntree: '10', quantiteSortie: '-1', unite: 'kg' } },
    // The screen's own yield reads an empty output as 0; the counters do not count such a lot.
    { cas: 'an empty output', lot: { quantiteEntree: '200', quantiteSortie: '', unite: 'kg' } },
    { cas: 'an output of blanks', lot: { quantiteEntree: '200', quantiteSortie: '  ', unite: 'kg' } },
    { cas: 'text that is not wholly a number', lot: { quantiteEntree: '12abc', quantiteSortie: '5', unite: 'kg' } },
    { cas: 'a point and a comma', lot: { quantiteEntree: '1.250,5', quantiteSortie: '5', unite: 'kg' } },
    { cas: 'a number too large to be finite', lot: { quantiteEntree: '1e400', quantiteSortie: '5', unite: 'kg' } },
    { cas: 'a blank unit', lot: { quantiteEntree: 10, quantiteSortie: 5, unite: '   ' } },
    { cas: 'a unit that is not a text', lot: { quantiteEntree: 10, quantiteSortie: 5, unite: 1 } },
    { cas: 'no unit', lot: { quantiteEntree: 10, quantiteSortie: 5 } },
    { cas: 'quantities of another type', lot: { quantiteEntree: true, quantiteSortie: [5], unite: 'kg' } },
  ])('leaves out $cas', ({ lot }) => {
    expect(lotsUtilisables([lot])).toEqual([]);
  });

  it('keeps the usable lots in register order', () => {
    const lots = [
      { quantiteEntree: '3', quantiteSortie: '2', unite: 'kg' },
      { quantiteEntree: '', quantiteSortie: '2', unite: 'kg' },
      { quantiteEntree: '100', quantiteSortie: '25', unite: 'sacs' },
    ];
    expect(lotsUtilisables(lots)).toEqual([
      { entree: 3, sortie: 2 },
      { entree: 100, sortie: 25 },
    ]);
  });
});

describe('rendementMoyen', () => {
  it.each([
    { cas: 'no lot', lots: [], moyenne: null },
    { cas: 'an output of 0', lots: [{ entree: 200, sortie: 0 }], moyenne: 0 },
    // 50 % and 100 %: the mean of the yields is 75, total output over total input would be 55.
    {
      cas: 'two lots of unequal size',
      lots: [
        { entree: 1000, sortie: 500 },
        { entree: 100, sortie: 100 },
      ],
      moyenne: 75,
    },
    {
      cas: 'an output above the input',
      lots: [
        { entree: 100, sortie: 120 },
        { entree: 4, sortie: 1 },
      ],
      moyenne: 72.5,
    },
  ])('is the mean of each lot’s own yield: $cas', ({ lots, moyenne }) => {
    expect(rendementMoyen(lots)).toBe(moyenne);
  });
});
