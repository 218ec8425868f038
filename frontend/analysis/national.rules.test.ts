import { describe, expect, it } from 'vitest';
import {
  ancrageTerritorial,
  calculerAgriculture,
  cleNom,
  dansTerritoire,
  filtresVides,
  libelleUnite,
  listeUnique,
  memeNom,
  optionsTerritoire,
  preparerNational,
  regionsNiger,
  type RegistresNational,
} from './national.rules';

describe('names of places and crops', () => {
  it.each([
    ['Tillabéri', 'tillaberi'],
    [' TILLABÉRI ', 'tillaberi'],
    ["Birni N'Konni", 'birni n konni'],
    ['birni  n’konni', 'birni n konni'],
    [42, ''],
    [undefined, ''],
  ])('the key of %j is %j', (nom, cle) => {
    expect(cleNom(nom)).toBe(cle);
  });

  it('takes two missing names as the same', () => {
    expect(memeNom(undefined, '  ')).toBe(true);
    expect(memeNom('Dosso', 'Dossso')).toBe(false);
  });

  it('keeps the first form of each name, drops empty ones and sorts in French order', () => {
    expect(listeUnique(['Zinder', "Birni N'Konni", 'birni n’konni', '', '  ', 'Éné', 'Dosso'])).toEqual([
      "Birni N'Konni",
      'Dosso',
      'Éné',
      'Zinder',
    ]);
  });

  it.each([
    ['T', 'tonnes'],
    [' Tonne ', 'tonnes'],
    ['tonnes', 'tonnes'],
    ['Sac', 'sacs'],
    ['SACS', 'sacs'],
    ['KG', 'kg'],
    [' litres ', 'litres'],
    ['', 'unité non renseignée'],
    [null, 'unité non renseignée'],
  ])('the unit %j reads %j', (unite, libelle) => {
    expect(libelleUnite(unite)).toBe(libelle);
  });

  it('lists the eight regions with Niamey fifth', () => {
    expect(regionsNiger.regions.map((r) => r.nom)).toEqual([
      'Agadez',
      'Diffa',
      'Dosso',
      'Maradi',
      'Niamey',
      'Tahoua',
      'Tillabéri',
      'Zinder',
    ]);
  });
});

const REGISTRES: RegistresNational = {
  producteurs: [
    { id: 'p1', region: 'Tillabéri', commune: "Birni N'Konni" },
    { id: 'p2', region: 'Dosso', commune: 'Gaya' },
    { id: 'p3', region: 'Tillaberi', commune: 'Kollo' },
  ],
  exploitations: [
    { id: 'e1', region: 'Tillaberi', departement: 'Kollo', commune: 'Kollo', superficie: '12,5' },
    { id: ' e2 ', region: ' TILLABÉRI ', departement: 'Say', commune: 'birni n’konni', superficie: 'abc' },
    { id: 'e3', region: 'Dosso', departement: 'Gaya', commune: 'Gaya', superficie: -3 },
  ],
  recoltes: [
    { exploitationId: 'e1', culture: 'Mil', quantite: 100, unite: 'kg' },
    { exploitationId: 'e2', culture: 'Mil', quantite: '2,5', unite: 't' },
    { exploitationId: 'inconnue', producteurId: 'p2', culture: 'mil', quantite: 50, unite: 'KG' },
    { exploitationId: 'e1', culture: 'Sorgho', quantite: -10, unite: 'sacs' },
    { culture: '', quantite: 7, unite: '' },
  ],
  stocks: [
    { produit: 'Mil', quantite: 30, seuilAlerte: 30, unite: 'kg' },
    { produit: 'mil', quantite: 5, seuilAlerte: 0, unite: 'kg' },
    { produit: 'Sorgho', quantite: '4', seuilAlerte: '10', unite: 'sac' },
  ],
  lots: [{}, {}],
};

describe('national figures', () => {
  const donnees = preparerNational(REGISTRES);

  it('counts each region over all records, whatever the filters', () => {
    expect(donnees.regions.filter((r) => r.producteurs + r.exploitations + r.recoltes > 0)).toEqual([
      { nom: 'Dosso', producteurs: 1, exploitations: 1, recoltes: 1 },
      { nom: 'Tillabéri', producteurs: 2, exploitations: 2, recoltes: 3 },
    ]);
  });

  it('without filters: tiles, groups by crop as written and unit, stock alerts', () => {
    expect(calculerAgriculture(donnees, filtresVides)).toEqual({
      producteurs: 3,
      exploitations: 3,
      superficie: 12.5,
      recoltes: 5,
      alertes: [
        { produit: 'Mil', quantite: 30, seuil: 30, unite: 'kg' },
        { produit: 'Sorgho', quantite: 4, seuil: 10, unite: 'sacs' },
      ],
      lignesStock: 3,
      groupes: [
        { libelle: 'Mil · kg', volume: 100 },
        { libelle: 'mil · kg', volume: 50 },
        { libelle: 'Culture non renseignée · unité non renseignée', volume: 7 },
        { libelle: 'Mil · tonnes', volume: 2.5 },
        { libelle: 'Sorgho · sacs', volume: 0 },
      ],
    });
  });

  it('with the region Tillabéri: both spellings pass, stock alerts are not broken down', () => {
    const vue = calculerAgriculture(donnees, { ...filtresVides, region: 'Tillabéri' });
    expect(vue).toMatchObject({ producteurs: 2, exploitations: 2, recoltes: 3, alertes: null });
  });

  it('with a departement: no producer passes, but the communes of producers of its farms show', () => {
    const filtres = { ...filtresVides, region: 'Tillabéri', departement: 'Say' };
    expect(calculerAgriculture(donnees, filtres)).toMatchObject({ producteurs: 0, exploitations: 1, recoltes: 1 });
    expect(optionsTerritoire(donnees, filtres)).toEqual({
      departements: ['Kollo', 'Say'],
      communes: ['birni n’konni'],
    });
    expect(optionsTerritoire(donnees, filtresVides).communes).toEqual(['birni n’konni', 'Gaya', 'Kollo']);
  });

  it('with only a crop: harvests and stock lines of that crop, any spelling', () => {
    const vue = calculerAgriculture(donnees, { ...filtresVides, culture: 'MIL' });
    expect(vue.recoltes).toBe(3);
    expect(vue.lignesStock).toBe(2);
    expect(vue.alertes).toEqual([{ produit: 'Mil', quantite: 30, seuil: 30, unite: 'kg' }]);
    expect(donnees.cultures).toEqual(['Mil', 'Sorgho']);
  });

  it('shows only the twelve largest of thirteen groups', () => {
    const recoltes = Array.from({ length: 13 }, (_, i) => ({ culture: `C${i}`, quantite: i + 1, unite: 'kg' }));
    const vue = calculerAgriculture(preparerNational({ ...REGISTRES, recoltes }), filtresVides);
    expect(vue.groupes.map((g) => g.libelle)).toEqual(Array.from({ length: 12 }, (_, i) => `C${12 - i} · kg`));
  });

  it('places a harvest through its farm, else its producer, else nowhere', () => {
    const { exploitations, producteurs } = REGISTRES;
    expect(ancrageTerritorial({ exploitationId: ' e1', producteurId: 'p2' }, exploitations, producteurs)).toBe(
      exploitations[0],
    );
    expect(ancrageTerritorial({ exploitationId: 'x', producteurId: 'p2' }, exploitations, producteurs)).toBe(
      producteurs[1],
    );
    expect(ancrageTerritorial({}, exploitations, producteurs)).toEqual({});
    expect(dansTerritoire({}, filtresVides)).toBe(true);
    expect(dansTerritoire({}, { ...filtresVides, region: 'Dosso' })).toBe(false);
  });
});
