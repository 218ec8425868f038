import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage } from './storage';
import { installerStockageDeTest } from './stockageDeTest';
import { ecrireStructure, lireStructure } from './structure.store';

const DEFAUT = {
  nom: 'Coopérative pilote',
  type: 'Coopérative',
  region: '',
  commune: '',
  responsable: '',
};

function memoire(entrees: Record<string, string> = {}, refuserEcriture = false) {
  const stockage = installerStockageDeTest(entrees);
  if (refuserEcriture) stockage.refuser.add('tivoro-structure');
  return stockage.donnees;
}

afterEach(() => installerStockage(null));

describe('reading the organisation record', () => {
  it.each([
    { cas: 'absent', texte: undefined },
    { cas: 'empty text', texte: '' },
    { cas: 'broken JSON', texte: '{"nom":' },
    { cas: 'null', texte: 'null' },
    { cas: 'a list', texte: '[{"nom":"X"}]' },
    { cas: 'a number', texte: '12' },
    { cas: 'a text', texte: '"Coop"' },
  ])('$cas reads as the default and stays stored as it was', ({ texte }) => {
    const donnees = memoire(texte === undefined ? {} : { 'tivoro-structure': texte });
    expect(lireStructure()).toEqual(DEFAUT);
    expect(donnees.get('tivoro-structure')).toBe(texte);
  });

  it('takes a stored object as it stands, missing or non-text fields reading as empty', () => {
    memoire({
      'tivoro-structure': JSON.stringify({
        nom: '  Union Kokari ',
        type: 'Groupement',
        region: 7,
        responsable: null,
        siege: 'Maradi',
      }),
    });
    expect(lireStructure()).toEqual({
      nom: '  Union Kokari ',
      type: 'Groupement',
      region: '',
      commune: '',
      responsable: '',
      siege: 'Maradi',
    });
  });

  it('gives a fresh copy each time, so editing it never alters the default', () => {
    memoire();
    const premiere = lireStructure();
    premiere.nom = 'Modifiée';
    expect(lireStructure().nom).toBe('Coopérative pilote');
  });
});

describe('writing the organisation record', () => {
  it('stores the five fields as typed', () => {
    const donnees = memoire();
    const structure = { ...DEFAUT, nom: ' ONG Sahel ', type: 'ONG', commune: 'Tahoua' };
    expect(ecrireStructure(structure)).toEqual({ ok: true, value: undefined });
    expect(JSON.parse(donnees.get('tivoro-structure') ?? '')).toEqual(structure);
  });

  it('reports a refused write and keeps the previous record', () => {
    const donnees = memoire({ 'tivoro-structure': '{"nom":"Ancienne"}' }, true);
    expect(ecrireStructure({ ...DEFAUT, nom: 'Nouvelle' })).toEqual({
      ok: false,
      error: "Sauvegarde locale impossible. Vérifiez l'espace disponible.",
    });
    expect(donnees.get('tivoro-structure')).toBe('{"nom":"Ancienne"}');
  });
});
