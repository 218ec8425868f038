import { describe, expect, it } from 'vitest';
import { failure, success } from '../data/resultat';
import { compteursQualite, controleDepuisFormulaire, estControleQualite, verifierControle } from './qualite.rules';

const controle = (champs: Record<string, unknown> = {}) => ({
  id: 'q1',
  date: '2026-01-05',
  produitLot: 'Tomates – Lot 1',
  resultat: 'Conforme',
  observations: '',
  ...champs,
});

describe('estControleQualite', () => {
  it.each([
    { cas: 'a full check', element: controle(), attendu: true },
    { cas: 'a date not in ISO form', element: controle({ date: '2026-1-5' }), attendu: true },
    { cas: 'a result in lower case', element: controle({ resultat: 'conforme' }), attendu: false },
    { cas: 'a result without its accent', element: controle({ resultat: 'A vérifier' }), attendu: false },
    { cas: 'no observations', element: controle({ observations: undefined }), attendu: false },
    { cas: 'a number as product', element: controle({ produitLot: 12 }), attendu: false },
    { cas: 'a text', element: 'Conforme', attendu: false },
  ])('$cas: $attendu', ({ element, attendu }) => {
    expect(estControleQualite(element)).toBe(attendu);
  });
});

it('compteursQualite counts the total and each result', () => {
  const liste = [
    controle(),
    controle({ resultat: 'Non conforme' }),
    controle({ resultat: 'À vérifier' }),
    controle({ resultat: 'À vérifier' }),
  ];
  expect(compteursQualite(liste)).toEqual({ total: 4, conformes: 1, nonConformes: 1, aVerifier: 2 });
  expect(compteursQualite([])).toEqual({ total: 0, conformes: 0, nonConformes: 0, aVerifier: 0 });
});

it.each([
  {
    cas: 'a cleared date',
    date: '',
    produitLot: 'Mil',
    attendu: "Renseignez la date et le produit / lot avant d'enregistrer.",
  },
  {
    cas: 'a product of spaces',
    date: '2026-01-05',
    produitLot: '  ',
    attendu: "Renseignez la date et le produit / lot avant d'enregistrer.",
  },
  { cas: 'both given', date: '2026-01-05', produitLot: 'Mil', attendu: null },
])('verifierControle: $cas', ({ date, produitLot, attendu }) => {
  expect(verifierControle({ date, produitLot, resultat: 'Conforme', observations: '' })).toEqual(
    attendu === null ? success(undefined) : failure(attendu),
  );
});

it('controleDepuisFormulaire trims product and observations, fields in stored order', () => {
  const stocke = controleDepuisFormulaire(
    { date: '2026-01-05', produitLot: ' Mil ', resultat: 'Non conforme', observations: ' humide ' },
    'q9',
  );
  expect(JSON.stringify(stocke)).toBe(
    '{"id":"q9","date":"2026-01-05","produitLot":"Mil","resultat":"Non conforme","observations":"humide"}',
  );
});
