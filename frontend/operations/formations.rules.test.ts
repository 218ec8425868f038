import { describe, expect, it } from 'vitest';
import { failure, success } from '../data/resultat';
import { estSessionFormation, verifierSession, sessionDepuisFormulaire, sessionVide } from './formations.rules';

const session = {
  id: 's1',
  theme: 'Compostage',
  formateur: 'Awa',
  lieu: 'Dosso',
  dateDebut: '2026-03-02',
  dateFin: '2026-03-04',
  statut: 'Planifiée',
};

describe('estSessionFormation', () => {
  it.each([
    { cas: 'a full session', element: session, attendu: true },
    { cas: 'a session with further properties', element: { ...session, note: 1 }, attendu: true },
    { cas: 'a session without lieu', element: { ...session, lieu: undefined }, attendu: false },
    { cas: 'a status in lower case', element: { ...session, statut: 'planifiée' }, attendu: false },
    { cas: 'a status outside the three', element: { ...session, statut: 'Reportée' }, attendu: false },
    { cas: 'a numeric id', element: { ...session, id: 7 }, attendu: false },
    { cas: 'null', element: null, attendu: false },
    { cas: 'an array', element: [session], attendu: false },
  ])('$cas: $attendu', ({ element, attendu }) => {
    expect(estSessionFormation(element)).toBe(attendu);
  });
});

describe('verifierSession', () => {
  const formulaire = { ...sessionVide, theme: 'Compostage', formateur: 'Awa', lieu: 'Dosso' };
  it.each([
    {
      cas: 'a theme of spaces',
      champs: { theme: '   ' },
      attendu: 'Veuillez renseigner tous les champs obligatoires.',
    },
    { cas: 'a place of spaces', champs: { lieu: ' ' }, attendu: 'Veuillez renseigner tous les champs obligatoires.' },
    {
      cas: 'a blank trainer, even with dates in the wrong order',
      champs: { formateur: ' ', dateDebut: '2026-03-05', dateFin: '2026-03-04' },
      attendu: 'Veuillez renseigner tous les champs obligatoires.',
    },
    { cas: 'no end day', champs: { dateDebut: '2026-03-05' }, attendu: 'Les dates de formation sont invalides.' },
    {
      cas: 'an end one day before the start',
      champs: { dateDebut: '2026-03-05', dateFin: '2026-03-04' },
      attendu: 'Les dates de formation sont invalides.',
    },
    { cas: 'equal days', champs: { dateDebut: '2026-03-05', dateFin: '2026-03-05' }, attendu: null },
    {
      cas: 'a finished session in the future',
      champs: { dateDebut: '2099-01-01', dateFin: '2099-01-02', statut: 'Terminée' },
      attendu: null,
    },
  ])('$cas', ({ champs, attendu }) => {
    expect(verifierSession({ ...formulaire, ...champs })).toEqual(
      attendu === null ? success(undefined) : failure(attendu),
    );
  });
});

it('sessionDepuisFormulaire trims the texts and writes the seven fields in their stored order', () => {
  const stockee = sessionDepuisFormulaire(
    {
      theme: ' Compostage ',
      formateur: ' Awa',
      lieu: 'Dosso ',
      dateDebut: '2026-03-02',
      dateFin: '2026-03-02',
      statut: 'En cours',
    },
    'id-1',
  );
  expect(JSON.stringify(stockee)).toBe(
    '{"id":"id-1","theme":"Compostage","formateur":"Awa","lieu":"Dosso","dateDebut":"2026-03-02","dateFin":"2026-03-02","statut":"En cours"}',
  );
});
