import { describe, expect, it } from 'vitest';
import { failure, success } from '../data/resultat';
import {
  compteursLivraisons,
  estLivraison,
  livraisonDepuisFormulaire,
  livraisonVide,
  produitEtQuantite,
  verifierLivraison,
  trajet,
} from './logistique.rules';

const livraison = (champs: Record<string, unknown> = {}) => ({
  ...livraisonVide('2026-02-01'),
  reference: 'BL-1',
  produit: 'Maïs',
  destination: 'Marché central',
  id: 'l1',
  ...champs,
});

describe('estLivraison', () => {
  it.each([
    { cas: 'a full delivery', element: livraison(), attendu: true },
    { cas: 'a quantity given as a number', element: livraison({ quantite: 2500 }), attendu: false },
    { cas: 'a status outside the four', element: livraison({ statut: 'Livré' }), attendu: false },
    { cas: 'no carrier', element: livraison({ transporteur: undefined }), attendu: false },
  ])('$cas: $attendu', ({ element, attendu }) => {
    expect(estLivraison(element)).toBe(attendu);
  });
});

it.each([
  { cas: 'a cleared date', champs: { date: '' } },
  { cas: 'a reference of spaces', champs: { reference: '  ' } },
  { cas: 'a product of spaces', champs: { produit: ' ' } },
  { cas: 'a destination of spaces', champs: { destination: ' ' } },
])('verifierLivraison refuses $cas', ({ champs }) => {
  expect(verifierLivraison(livraison(champs))).toEqual(
    failure('Veuillez renseigner la date, la référence, le produit et la destination.'),
  );
});

it('verifierLivraison accepts empty departure, carrier, quantity and observations', () => {
  expect(verifierLivraison(livraison({ origine: '', transporteur: '', quantite: '', observations: '' }))).toEqual(
    success(undefined),
  );
});

it('livraisonDepuisFormulaire trims every text, fields in stored order with the id last', () => {
  const stockee = livraisonDepuisFormulaire(
    livraison({ reference: ' BL-2 ', quantite: ' 2 500 kg ', origine: ' Kollo' }),
    'l2',
  );
  expect(Object.keys(stockee)).toEqual([
    'date',
    'reference',
    'produit',
    'quantite',
    'origine',
    'destination',
    'transporteur',
    'statut',
    'observations',
    'id',
  ]);
  expect(stockee).toMatchObject({ reference: 'BL-2', quantite: '2 500 kg', origine: 'Kollo', id: 'l2' });
});

it.each([
  { champs: { origine: '' }, attendu: '— → Marché central' },
  { champs: { origine: 'Kollo' }, attendu: 'Kollo → Marché central' },
])('trajet: $attendu', ({ champs, attendu }) => {
  expect(trajet(livraison(champs))).toBe(attendu);
});

it.each([
  { quantite: '', attendu: 'Maïs' },
  { quantite: '2 500 kg', attendu: 'Maïs · 2 500 kg' },
])('produitEtQuantite with "$quantite"', ({ quantite, attendu }) => {
  expect(produitEtQuantite(livraison({ quantite }))).toBe(attendu);
});

it('compteursLivraisons: a cancelled delivery counts only in the total', () => {
  const liste = ['Planifiée', 'En cours', 'Livrée', 'Livrée', 'Annulée'].map((statut) => livraison({ statut }));
  expect(compteursLivraisons(liste)).toEqual({ total: 5, planifiees: 1, enCours: 1, livrees: 2 });
});
