import { expect, it } from 'vitest';
import { cibleEdition } from './registre.rules';

it('cibleEdition picks every record holding the edited key, or the edited record alone without one', () => {
  const a = { code: 'EQP-0001', nom: 'a' };
  const b = { code: 'EQP-0001', nom: 'b' };
  const c = { code: 7 };
  const sansCode1 = { nom: 'x' };
  const sansCode2 = { nom: 'y' };
  const liste = [a, b, c, sansCode1, sansCode2];
  expect(liste.filter(cibleEdition('code', a))).toEqual([a, b]);
  expect(liste.filter(cibleEdition('code', c))).toEqual([c]);
  expect(liste.filter(cibleEdition('code', sansCode2))).toEqual([sansCode2]);
});
