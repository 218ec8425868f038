import { describe, expect, it } from 'vitest';
import {
  enAlerte,
  formatPrevision,
  regrouperParNomEtUnite,
  regrouperTransformations,
  scenarios,
  scenariosTransformation,
  uniteValide,
} from './previsions.rules';

describe('forecast groups', () => {
  it.each([
    ['kg', true],
    ['tonnes', true],
    ['sacs', true],
    ['unités', true],
    ['litres', false],
    ['Kg', false],
    [' kg', false],
    ['unites', false],
    [undefined, false],
  ])('the unit %j is usable: %s', (unite, attendu) => {
    expect(uniteValide(unite)).toBe(attendu);
  });

  it('group harvests by lower-cased name and unit, keep accents apart, skip what cannot count', () => {
    const recoltes = [
      { culture: 'Mil', quantite: 100, unite: 'kg' },
      { culture: 'mil ', quantite: '50', unite: 'kg' },
      { culture: 'Mil', quantite: 3, unite: 'sacs' },
      { culture: 'Maïs', quantite: 1, unite: 'kg' },
      { culture: 'Mais', quantite: 2, unite: 'kg' },
      { culture: '', quantite: 0, unite: 'kg' },
      { culture: 'Mil', quantite: -1, unite: 'kg' },
      { culture: 'Mil', quantite: 'beaucoup', unite: 'kg' },
      { culture: 'Mil', quantite: 5, unite: 'litres' },
    ];
    expect(regrouperParNomEtUnite(recoltes, 'culture', false)).toEqual([
      { nom: 'Mais', unite: 'kg', quantite: 2, seuil: 0 },
      { nom: 'Maïs', unite: 'kg', quantite: 1, seuil: 0 },
      { nom: 'Mil', unite: 'kg', quantite: 150, seuil: 0 },
      { nom: 'Mil', unite: 'sacs', quantite: 3, seuil: 0 },
      { nom: 'Non renseigné', unite: 'kg', quantite: 0, seuil: 0 },
    ]);
  });

  it('sum stock thresholds, unreadable or negative ones counting 0', () => {
    const stocks = [
      { produit: 'Riz', quantite: 1, unite: 'kg', seuilAlerte: 10 },
      { produit: 'Riz', quantite: 1, unite: 'kg', seuilAlerte: '' },
      { produit: 'Riz', quantite: 1, unite: 'kg', seuilAlerte: -3 },
    ];
    expect(regrouperParNomEtUnite(stocks, 'produit', true)).toEqual([
      { nom: 'Riz', unite: 'kg', quantite: 3, seuil: 10 },
    ]);
  });

  it('group processing lots by finished product, else raw material, and skip unusable lots', () => {
    const lots = [
      { produitFini: 'Farine', quantiteEntree: '1 250,5', quantiteSortie: '1000', unite: 'kg' },
      { matiere: 'Arachide', quantiteEntree: 10, quantiteSortie: 4, unite: 'kg' },
      { quantiteEntree: 10, quantiteSortie: 4, unite: 'sacs' },
      { produitFini: 'Farine', quantiteEntree: '1.250,5', quantiteSortie: 5, unite: 'kg' },
      { produitFini: 'Farine', quantiteEntree: 0, quantiteSortie: 5, unite: 'kg' },
      { produitFini: 'Jus', quantiteEntree: 10, quantiteSortie: 5, unite: 'litres' },
    ];
    expect(regrouperTransformations(lots)).toEqual([
      { nom: 'Arachide', unite: 'kg', entree: 10, sortie: 4 },
      { nom: 'Farine', unite: 'kg', entree: 1250.5, sortie: 1000 },
      { nom: 'Produit non renseigné', unite: 'sacs', entree: 10, sortie: 4 },
    ]);
  });
});

describe('scenarios and stock alerts', () => {
  it.each([
    { quantite: 100, baisse: 20, hausse: 20, attendu: ['80', '100', '120'] },
    { quantite: 100, baisse: 70, hausse: 0, attendu: ['30', '100', '100'] },
    { quantite: 10, baisse: 80, hausse: 100, attendu: ['2', '10', '20'] },
    { quantite: 1234.567, baisse: 0, hausse: 0, attendu: ['1\u202f234,57', '1\u202f234,57', '1\u202f234,57'] },
  ])('$quantite at −$baisse % / +$hausse % shows $attendu', ({ quantite, baisse, hausse, attendu }) => {
    const s = scenarios(quantite, { baisse, hausse });
    expect([s.pessimiste, s.central, s.optimiste].map(formatPrevision)).toEqual(attendu);
  });

  it('keeps the historical yield of processing: only the input varies', () => {
    const groupe = { nom: 'Farine', unite: 'kg' as const, entree: 200, sortie: 150 };
    expect(scenariosTransformation(groupe, { baisse: 20, hausse: 20 })).toEqual({
      pessimiste: 120,
      central: 150,
      optimiste: 180,
    });
  });

  it.each([
    { cas: 'the threshold reached by a 70 % decrease', valeur: (100 * (100 - 70)) / 100, seuil: 30, attendu: true },
    { cas: 'a factor product a hair above', valeur: 100 * (1 - 0.7), seuil: 30, attendu: true },
    { cas: 'summed quantities a hair above', valeur: 0.1 + 0.2, seuil: 0.3, attendu: true },
    { cas: 'a value shown above the threshold', valeur: 30.01, seuil: 30, attendu: false },
    { cas: 'a stock of 0 under a threshold of 5', valeur: 0, seuil: 5, attendu: true },
    { cas: 'no threshold', valeur: 0, seuil: 0, attendu: false },
  ])('marks $cas: $attendu', ({ valeur, seuil, attendu }) => {
    expect(enAlerte(valeur, seuil)).toBe(attendu);
  });
});
