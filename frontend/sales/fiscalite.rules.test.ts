import { describe, expect, it } from 'vitest';
import type { ParametresFiscaux } from '../data/typesCommerciaux';
import { calculerFiscalite, nouvelleTaxe } from './fiscalite.rules';

const parametres: ParametresFiscaux = {
  pays: 'Niger',
  identifiantFiscal: 'NIF-77',
  taxes: [
    { id: 'tva', nom: 'TVA', taux: 18 },
    { id: 'loc', nom: 'Taxe locale', taux: 2 },
  ],
};

describe('calculerFiscalite', () => {
  it.each([
    { cas: '2.5 × 1,001 at 18 %', brut: 2.5 * 1001, cochees: ['tva'], ht: 2503, taxes: [451], ttc: 2954 },
    { cas: '3 × 1,005 at 18 %', brut: 3 * 1005, cochees: ['tva'], ht: 3015, taxes: [543], ttc: 3558 },
    { cas: '2 % of 25', brut: 25, cochees: ['loc'], ht: 25, taxes: [1], ttc: 26 },
    { cas: 'a gross amount of 832.5', brut: 832.5, cochees: [], ht: 833, taxes: [], ttc: 833 },
    { cas: 'a gross amount of 0', brut: 0, cochees: ['tva', 'loc'], ht: 0, taxes: [0, 0], ttc: 0 },
  ])('$cas', ({ brut, cochees, ht, taxes, ttc }) => {
    const ventilation = calculerFiscalite(brut, parametres, cochees);
    expect(ventilation.ht).toBe(ht);
    expect(ventilation.taxes.map((taxe) => taxe.montant)).toEqual(taxes);
    expect(ventilation.ttc).toBe(ttc);
  });

  it('copies names, rates, country and identifier in the settings’ order, whatever the ticking order', () => {
    const attendu = {
      pays: 'Niger',
      identifiantFiscal: 'NIF-77',
      ht: 1000,
      taxes: [
        { nom: 'TVA', taux: 18, montant: 180 },
        { nom: 'Taxe locale', taux: 2, montant: 20 },
      ],
      ttc: 1200,
    };
    expect(calculerFiscalite(1000, parametres, ['loc', 'tva'])).toEqual(attendu);
    expect(calculerFiscalite(1000, parametres, ['tva', 'inconnue', 'loc'])).toEqual(attendu);
    expect(calculerFiscalite(1000, parametres, ['inconnue']).taxes).toEqual([]);
  });
});

describe('nouvelleTaxe', () => {
  it.each([
    { nom: '  TVA ', taux: 18, attendu: { id: 'x', nom: 'TVA', taux: 18 } },
    { nom: 'Zéro', taux: 0, attendu: { id: 'x', nom: 'Zéro', taux: 0 } },
    { nom: 'Cent', taux: 100, attendu: { id: 'x', nom: 'Cent', taux: 100 } },
    { nom: '   ', taux: 5, attendu: null },
    { nom: 'Trop', taux: 100.5, attendu: null },
    { nom: 'Négatif', taux: -1, attendu: null },
    { nom: 'NaN', taux: Number.NaN, attendu: null },
  ])('$nom at $taux', ({ nom, taux, attendu }) => {
    expect(nouvelleTaxe(nom, taux, 'x')).toEqual(attendu);
  });
});
