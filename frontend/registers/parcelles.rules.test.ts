import { describe, expect, it } from 'vitest';
import type { Exploitation, Parcelle } from '../data/types';
import {
  codeParcelleSuivant,
  compteursParcelles,
  filtrerParcelles,
  parcelleModifiee,
  parcelleParDefaut,
  verifierLiaisonsModification,
  verifierLiaisonsSuppression,
  verifierSaisieParcelle,
} from './parcelles.rules';

/** The outcome of a check: refused with `attendu`, or passed when it is null. */
const issue = (attendu: string | null) =>
  attendu === null ? { ok: true, value: undefined } : { ok: false, error: attendu };

const fermes = [{ id: 'e1', code: 'EXP-0001', nom: 'Ferme de Guidan' }] as Exploitation[];
const saisie = (champs: Partial<typeof parcelleParDefaut>) => ({
  ...parcelleParDefaut,
  nom: 'Champ',
  superficie: '2',
  ...champs,
});

describe('codeParcelleSuivant', () => {
  it.each([
    { codes: [], attendu: 'PAR-0001' },
    { codes: ['PAR-0012', 'PAR-0007'], attendu: 'PAR-0013' },
    { codes: ['PAR-0007', 'PAR-0012'], attendu: 'PAR-0013' },
    { codes: ['PAR-9999'], attendu: 'PAR-10000' },
    // Only the final run of digits counts, unlike the other registers' codes.
    { codes: ['P2-PAR-0003'], attendu: 'PAR-0004' },
    { codes: ['PAR-0005-X', 'PAR-'], attendu: 'PAR-0001' },
  ])('$codes gives $attendu', ({ codes, attendu }) => {
    expect(codeParcelleSuivant(codes.map((code) => ({ code })))).toBe(attendu);
  });

  it('counts a record without a code as 0', () => {
    expect(codeParcelleSuivant([{}, { code: 42 }, { code: 'PAR-0002' }])).toBe('PAR-0003');
  });
});

describe('verifierSaisieParcelle', () => {
  const GPS = 'Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.';
  it.each([
    { cas: 'name of spaces', champs: { nom: '   ' }, attendu: 'Nom et superficie positive obligatoires.' },
    { cas: 'area 0', champs: { superficie: '0' }, attendu: 'Nom et superficie positive obligatoires.' },
    { cas: 'empty area', champs: { superficie: '' }, attendu: 'Nom et superficie positive obligatoires.' },
    { cas: 'negative area', champs: { superficie: '-1' }, attendu: 'Nom et superficie positive obligatoires.' },
    { cas: 'unknown farm', champs: { exploitationId: 'disparue' }, attendu: 'Exploitation inconnue.' },
    { cas: 'latitude alone', champs: { latitude: '13.5' }, attendu: GPS },
    { cas: 'longitude alone', champs: { longitude: '2.1' }, attendu: GPS },
    { cas: 'decimal comma', champs: { latitude: '13,5', longitude: '2.1' }, attendu: GPS },
    { cas: 'latitude 91', champs: { latitude: '91', longitude: '2' }, attendu: GPS },
    { cas: 'longitude -180.5', champs: { latitude: '13', longitude: '-180.5' }, attendu: GPS },
    { cas: 'not a number', champs: { latitude: 'nord', longitude: '2' }, attendu: GPS },
    { cas: 'Infinity', champs: { latitude: 'Infinity', longitude: '2' }, attendu: GPS },
    { cas: 'hexadecimal', champs: { latitude: '0x10', longitude: '2' }, attendu: GPS },
    { cas: 'bounds', champs: { latitude: '-90', longitude: '180' }, attendu: null },
    { cas: 'spaces around', champs: { latitude: ' 13.5 ', longitude: ' 2.1 ' }, attendu: null },
    { cas: 'exponent and sign', champs: { latitude: '+1.35e1', longitude: '-.5' }, attendu: null },
    { cas: 'no GPS, known farm', champs: { exploitationId: 'e1' }, attendu: null },
    { cas: 'area with any step', champs: { superficie: '0.0001' }, attendu: null },
  ])('$cas', ({ champs, attendu }) => {
    expect(verifierSaisieParcelle(saisie(champs), fermes)).toEqual(issue(attendu));
  });

  it('checks the name before the farm and the farm before the GPS point', () => {
    expect(verifierSaisieParcelle(saisie({ nom: '', exploitationId: 'x', latitude: '99' }), fermes)).toEqual(
      issue('Nom et superficie positive obligatoires.'),
    );
    expect(verifierSaisieParcelle(saisie({ exploitationId: 'x', latitude: '99' }), fermes)).toEqual(
      issue('Exploitation inconnue.'),
    );
  });
});

describe('link guards', () => {
  const stockee = { id: 'p1', exploitationId: 'e1', statut: 'Active' } as Parcelle;
  const liee = { crops: 2, harvests: 0 };
  it.each([
    { cas: 'status changed', champs: { exploitationId: 'e1', statut: 'Inactive' }, liaisons: liee, refus: true },
    { cas: 'farm dropped', champs: { exploitationId: '', statut: 'Active' }, liaisons: liee, refus: true },
    {
      cas: 'name changed',
      champs: { exploitationId: 'e1', statut: 'Active', nom: 'Autre' },
      liaisons: liee,
      refus: false,
    },
    {
      cas: 'no link',
      champs: { exploitationId: '', statut: 'Inactive' },
      liaisons: { crops: 0, harvests: 0 },
      refus: false,
    },
  ])('edit: $cas', ({ champs, liaisons, refus }) => {
    expect(verifierLiaisonsModification(stockee, saisie(champs), liaisons)).toEqual(
      issue(refus ? 'Parcelle liée à une culture ou récolte : exploitation et statut non modifiables.' : null),
    );
  });

  it('names both counts when a deletion is refused', () => {
    expect(verifierLiaisonsSuppression({ crops: 2, harvests: 0 })).toEqual(
      issue('Suppression refusée : 2 culture(s) et 0 récolte(s) liées.'),
    );
    expect(verifierLiaisonsSuppression({ crops: 0, harvests: 0 })).toEqual(issue(null));
  });
});

describe('edit and search', () => {
  const parcelles = [
    {
      id: 'a',
      code: 'PAR-0002',
      nom: 'Bas-fond',
      region: 'Tillabéri',
      commune: 'Kollo',
      village: 'Karma',
      exploitationId: 'e1',
    },
    { id: 'b', code: 'PAR-0001', nom: 'Plateau', region: 'Dosso', commune: 'Gaya', village: '', exploitationId: '' },
  ] as Parcelle[];

  it('keeps identity and extra properties through an edit and trims name and GPS', () => {
    const stockee = { ...parcelles[0], createdAt: '2025-01-01T00:00:00.000Z', updatedAt: 'x', extra: 7 } as Parcelle;
    const modifiee = parcelleModifiee(
      stockee,
      saisie({ nom: ' Neuf ', latitude: ' 13 ', longitude: '2 ' }),
      new Date('2026-02-03T04:05:06.007Z'),
    );
    expect(modifiee).toMatchObject({ id: 'a', code: 'PAR-0002', createdAt: '2025-01-01T00:00:00.000Z', extra: 7 });
    expect(modifiee).toMatchObject({
      nom: 'Neuf',
      latitude: '13',
      longitude: '2',
      superficie: 2,
      updatedAt: '2026-02-03T04:05:06.007Z',
    });
  });

  it.each([
    { recherche: 'guidan', codes: ['PAR-0002'] },
    { recherche: 'TILLABÉRI', codes: ['PAR-0002'] },
    { recherche: 'tillaberi', codes: [] },
    { recherche: 'karma kollo', codes: [] },
    { recherche: 'karma ferme', codes: ['PAR-0002'] },
    { recherche: 'par-000', codes: ['PAR-0002', 'PAR-0001'] },
    // The typed text is not trimmed.
    { recherche: '  plateau', codes: [] },
  ])('"$recherche" finds $codes', ({ recherche, codes }) => {
    expect(filtrerParcelles(parcelles, recherche, fermes).map((p) => p.code)).toEqual(codes);
  });

  it('counts over every parcel, ignoring areas that are not numbers', () => {
    const liste = [
      { superficie: 1.5, statut: 'Active', latitude: '13', longitude: '2' },
      { superficie: 1234.0005, statut: 'Inactive', latitude: '13', longitude: '' },
      { superficie: 'beaucoup', statut: 'Active' },
    ] as unknown as Parcelle[];
    expect(compteursParcelles(liste)).toEqual({
      total: 3,
      superficie: '1\u202f235,501 ha',
      actives: 2,
      geolocalisees: 1,
    });
  });
});
