import { describe, expect, it } from 'vitest';
import { formatDateFr } from './affichage';
import { codeClientSuivant, codeRecuSuivant, codeSuivant, codeSuivantApresPrefixe } from './codes';
import { aujourdhuiLocal } from './defauts';
import { formatNombre, nombreSouple } from './nombres';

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

  it.each([
    { codes: [], attendu: 'EQP-0001' },
    { codes: ['EQP-0001', 'EQP-0005'], attendu: 'EQP-0006' },
    { codes: ['EQP-9999'], attendu: 'EQP-10000' },
    { codes: ['EQP-0003', 'EQP-12a', 'XEQP-0040', 7, null], attendu: 'EQP-0004' },
    { codes: ['MNT-0002'], attendu: 'EQP-0001' },
  ])('codeSuivantApresPrefixe reads what follows the first "EQP-": $codes', ({ codes, attendu }) => {
    expect(
      codeSuivantApresPrefixe(
        'EQP',
        codes.map((code) => ({ code })),
      ),
    ).toBe(attendu);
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

  it.each([
    { saisie: '', attendu: 0 },
    { saisie: ' \u00a0 ', attendu: 0 },
    { saisie: '1 000,5', attendu: 1000.5 },
    { saisie: '12abc', attendu: null },
    { saisie: '-3', attendu: -3 },
    { saisie: '1e400', attendu: null },
  ])('with videVautZero, $saisie reads as $attendu', ({ saisie, attendu }) => {
    expect(nombreSouple(saisie, { videVautZero: true })).toBe(attendu);
  });
});

describe('display formats', () => {
  it.each([
    { valeur: 200 / 3, decimales: 2, attendu: '66,67' },
    { valeur: 0.125, decimales: 2, attendu: '0,13' },
    { valeur: 12500, decimales: 2, attendu: '12\u202f500' },
    { valeur: 120, decimales: 2, attendu: '120' },
    { valeur: 1.23456, decimales: undefined, attendu: '1,235' },
  ])('formatNombre($valeur, $decimales) is $attendu', ({ valeur, decimales, attendu }) => {
    expect(formatNombre(valeur, { decimales })).toBe(attendu);
  });

  it.each([
    { valeur: '2026-01-05', sansControle: false, attendu: '05/01/2026' },
    { valeur: '2026-1-5', sansControle: false, attendu: '2026-1-5' },
    { valeur: '05/01/2026', sansControle: false, attendu: '05/01/2026' },
    { valeur: '2026-01-05', sansControle: true, attendu: '05/01/2026' },
    { valeur: '2026-1-5', sansControle: true, attendu: '5/1/2026' },
    { valeur: '', sansControle: true, attendu: '' },
    { valeur: 20260105, sansControle: true, attendu: '' },
  ])('formatDateFr($valeur, sansControle $sansControle) is "$attendu"', ({ valeur, sansControle, attendu }) => {
    expect(formatDateFr(valeur, { sansControle })).toBe(attendu);
  });

  it('aujourdhuiLocal is the calendar day of the local clock, not of UTC', () => {
    expect(aujourdhuiLocal(new Date(2026, 0, 5, 23, 59))).toBe('2026-01-05');
    expect(aujourdhuiLocal(new Date(2026, 11, 31, 0, 0))).toBe('2026-12-31');
  });
});
