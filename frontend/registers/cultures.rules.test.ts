import { describe, expect, it } from 'vitest';
import type { CultureEnregistree } from '../data/types';
import {
  codeCultureSuivant,
  compteursCultures,
  completerCodes,
  filtrerCultures,
  formaterDateSemis,
  normaliserCulture,
  verifierLiaisonRecolte,
  verifierSaisieCulture,
  cultureParDefaut,
} from './cultures.rules';

/** The outcome of a check: refused with `attendu`, or passed when it is null. */
const issue = (attendu: string | null) =>
  attendu === null ? { ok: true, value: undefined } : { ok: false, error: attendu };

const MAINTENANT = '2026-03-01T10:00:00.000Z';
const normaliser = (element: unknown) => normaliserCulture(element, MAINTENANT, '2026', () => 'uuid-neuf');

describe('normaliserCulture', () => {
  it('builds a full record in field order from a sparse older record', () => {
    const culture = normaliser({ culture: 'Mil', parcelleId: 7, superficie: '1,5', statut: 'terminée', extra: 1 });
    expect(culture).toEqual({
      id: 'uuid-neuf',
      code: '',
      culture: 'Mil',
      parcelle: '',
      parcelleId: '',
      campagne: '2026',
      superficie: Number.NaN,
      dateSemis: '',
      variete: '',
      statut: 'En cours',
      observations: '',
      createdAt: MAINTENANT,
      updatedAt: MAINTENANT,
    });
    expect(Object.keys(culture ?? {})).toEqual([
      'id',
      'code',
      'culture',
      'parcelle',
      'parcelleId',
      'campagne',
      'superficie',
      'dateSemis',
      'variete',
      'statut',
      'observations',
      'createdAt',
      'updatedAt',
    ]);
  });

  it('keeps what a stored record already has', () => {
    const stockee = {
      id: 'a',
      code: 'CUL-0003',
      culture: 'Riz',
      parcelle: 'Bas-fond',
      parcelleId: 'p1',
      campagne: '2025',
      superficie: 2,
      dateSemis: '2025-06-01',
      variete: 'IR',
      statut: 'Terminée',
      observations: 'ok',
      createdAt: '2025-01-01T00:00:00.000Z',
      updatedAt: '2025-02-01T00:00:00.000Z',
    };
    expect(normaliser(stockee)).toEqual(stockee);
  });

  it.each([null, 'Mil', 3, {}, { culture: '' }, { culture: null, id: 'x' }])('drops %j', (element) => {
    expect(normaliser(element)).toBeNull();
  });
});

describe('crop codes', () => {
  it.each([
    { codes: [], attendu: 'CUL-0001' },
    { codes: ['CUL-0009'], attendu: 'CUL-0010' },
    { codes: ['cul-0004', 'X-CUL-0007-B12'], attendu: 'CUL-0008' },
    // Digits elsewhere than right after "CUL-" do not count.
    { codes: ['PRO-0050', 'CUL-', ''], attendu: 'CUL-0001' },
    { codes: ['CUL-9999'], attendu: 'CUL-10000' },
  ])('$codes gives $attendu', ({ codes, attendu }) => {
    expect(codeCultureSuivant(codes.map((code) => ({ code })))).toBe(attendu);
  });

  it('numbers records without a code after the highest stored code, oldest first, never repeating one', () => {
    // Built from positions, the record at position 2 would get CUL-0002, already stored.
    const liste = [{ code: '' }, { code: 'CUL-0002' }, { code: '' }, { code: 'CUL-0001' }] as CultureEnregistree[];
    expect(completerCodes(liste).map((c) => c.code)).toEqual(['CUL-0004', 'CUL-0002', 'CUL-0003', 'CUL-0001']);
  });
});

describe('crop form checks', () => {
  const saisie = (champs: object) => ({ ...cultureParDefaut('2026', '2026-03-01'), parcelle: 'Bas-fond', ...champs });
  it.each([
    { champs: { campagne: '  ' }, attendu: 'Culture, parcelle et campagne sont obligatoires.' },
    { champs: { parcelle: '' }, attendu: 'Culture, parcelle et campagne sont obligatoires.' },
    { champs: { superficie: -0.5 }, attendu: 'La superficie doit être un nombre positif.' },
    { champs: { superficie: Number.NaN }, attendu: 'La superficie doit être un nombre positif.' },
    { champs: { superficie: 0 }, attendu: null },
    { champs: { superficie: 1.005 }, attendu: null },
  ])('$champs', ({ champs, attendu }) => {
    expect(verifierSaisieCulture(saisie(champs))).toEqual(issue(attendu));
  });

  it('keeps the parcel and the crop name of a crop that harvests point to', () => {
    const stockee = { culture: 'Mil', parcelleId: 'p1' } as CultureEnregistree;
    const refus = 'Culture liée à une récolte : parcelle et produit non modifiables.';
    expect(verifierLiaisonRecolte(stockee, saisie({ culture: 'Sorgho', parcelleId: 'p1' }), 1)).toEqual(issue(refus));
    expect(verifierLiaisonRecolte(stockee, saisie({ culture: 'Mil', parcelleId: '' }), 1)).toEqual(issue(refus));
    expect(verifierLiaisonRecolte(stockee, saisie({ culture: 'Mil', parcelleId: 'p1', campagne: '2027' }), 1)).toEqual(
      issue(null),
    );
    expect(verifierLiaisonRecolte(stockee, saisie({ culture: 'Sorgho', parcelleId: '' }), 0)).toEqual(issue(null));
  });
});

describe('crop search, dates and figures', () => {
  const cultures = [
    {
      code: 'CUL-0003',
      culture: 'Niébé',
      parcelle: 'Bas-fond',
      campagne: '2026',
      variete: '',
      statut: 'En cours',
      superficie: 1.255,
      observations: 'zone 2026',
    },
    {
      code: 'CUL-2026',
      culture: 'Mil',
      parcelle: 'Plateau',
      campagne: '2025',
      variete: 'HKP',
      statut: 'Terminée',
      superficie: 2,
    },
    {
      code: 'CUL-0001',
      culture: 'Riz',
      parcelle: 'Rive',
      campagne: '2025',
      variete: '',
      statut: 'En cours',
      superficie: 'x',
    },
  ] as unknown as CultureEnregistree[];

  it.each([
    { recherche: ' 2026 ', statut: 'Toutes', codes: ['CUL-0003', 'CUL-2026'] },
    { recherche: 'NIÉBÉ', statut: 'Toutes', codes: ['CUL-0003'] },
    { recherche: 'niebe', statut: 'Toutes', codes: [] },
    { recherche: 'mil plateau', statut: 'Toutes', codes: ['CUL-2026'] },
    { recherche: '', statut: 'En cours', codes: ['CUL-0003', 'CUL-0001'] },
    { recherche: 'hkp', statut: 'En cours', codes: [] },
  ])('"$recherche" with $statut', ({ recherche, statut, codes }) => {
    expect(filtrerCultures(cultures, recherche, statut).map((c) => c.code)).toEqual(codes);
  });

  it.each([
    { jour: '', attendu: '—' },
    { jour: '2026-03-05', attendu: '05/03/2026' },
    { jour: 'début juin', attendu: 'début juin' },
  ])('sowing day "$jour" shows "$attendu"', ({ jour, attendu }) => {
    expect(formaterDateSemis(jour)).toBe(attendu);
  });

  it('counts over the whole list', () => {
    expect(compteursCultures(cultures)).toEqual({ total: 3, enCours: 2, superficie: '3,26 ha', campagnes: 2 });
  });
});
