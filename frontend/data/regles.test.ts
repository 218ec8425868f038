import { describe, expect, it } from 'vitest';
import { codeClientSuivant, codeRecuSuivant, codeSuivant } from './codes';
import { nombreSouple } from './nombres';

describe('display codes', () => {
  it.each([
    { prefixe: 'PRO', codes: [], attendu: 'PRO-0001' },
    { prefixe: 'PRO', codes: ['PRO-0009', 'PRO-0010'], attendu: 'PRO-0011' },
    { prefixe: 'PRO', codes: ['PRO-9999'], attendu: 'PRO-10000' },
    { prefixe: 'PRO', codes: ['PRO-ABC'], attendu: 'PRO-0001' },
    { prefixe: 'STK', codes: ['STK-9999', undefined], attendu: 'STK-10000' },
    { prefixe: 'EXP', codes: ['EXP-0003', 'EXP-0012', 'EXP-0007'], attendu: 'EXP-0013' },
    { prefixe: 'FIN', codes: [42, 'FIN-0002'], attendu: 'FIN-0003' },
  ])('codeSuivant $prefixe over $codes gives $attendu', ({ prefixe, codes, attendu }) => {
    expect(
      codeSuivant(
        prefixe,
        codes.map((code) => ({ code })),
      ),
    ).toBe(attendu);
  });

  it.each([
    { codes: ['CLI-0003', 'CLI-X'], attendu: 'CLI-0004' },
    { codes: ['CLI-0041'], attendu: 'CLI-0042' },
    { codes: ['CLI-9999'], attendu: 'CLI-10000' },
    { codes: ['CLI-2024-0005'], attendu: 'CLI-0006' },
    { codes: ['CLI-0000', 'CLI-'], attendu: 'CLI-0001' },
  ])('codeClientSuivant reads the part after the last hyphen: $codes', ({ codes, attendu }) => {
    expect(codeClientSuivant(codes.map((code) => ({ code })))).toBe(attendu);
  });

  it('numbers harvests and receipts in separate sequences', () => {
    const recoltes = [{ code: 'REC-0007' }];
    const recus = [{ code: 'REC-0002' }];
    expect(codeSuivant('REC', recoltes)).toBe('REC-0008');
    expect(codeRecuSuivant(recus)).toBe('REC-0003');
    expect(codeRecuSuivant([])).toBe('REC-0001');
  });
});

describe('nombreSouple', () => {
  it.each([
    { saisie: '1 234,5', attendu: 1234.5 },
    { saisie: '1\u00a0234,5', attendu: 1234.5 },
    { saisie: '12.5', attendu: 12.5 },
    { saisie: ' -3 ', attendu: -3 },
    { saisie: '1,5,2', attendu: null },
    { saisie: '12 kg', attendu: null },
    { saisie: '', attendu: null },
    { saisie: '   ', attendu: null },
    { saisie: 7, attendu: 7 },
    { saisie: Number.NaN, attendu: null },
    { saisie: null, attendu: null },
    { saisie: '1e400', attendu: null },
  ])('$saisie reads as $attendu', ({ saisie, attendu }) => {
    expect(nombreSouple(saisie)).toBe(attendu);
  });
});
