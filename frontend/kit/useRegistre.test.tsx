import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { estEnregistrement } from '../data/vue';
import { useRegistre, type OptionsRegistre } from './useRegistre';

type Fiche = { id: string; nom: string };
const estFiche = (element: unknown): element is Fiche => estEnregistrement(element) && typeof element.id === 'string';

const CLE = 'courant';
const ANCIENNE = 'ancien';
// The older records get an id when carried over; those without a name stay behind.
const reprise: OptionsRegistre['reprise'] = {
  cle: ANCIENNE,
  reporter: (elements) =>
    elements
      .filter((e): e is Record<string, unknown> => estEnregistrement(e) && typeof e.nom === 'string')
      .map((e, rang) => ({ id: `r${rang}`, ...e })),
};
const monter = (options: OptionsRegistre = {}) => renderHook(() => useRegistre(CLE, estFiche, options)).result;

afterEach(() => installerStockage(null));

describe('useRegistre: carrying an older key over', () => {
  it.each([
    { cas: 'absent', courant: undefined },
    { cas: 'an empty text', courant: '' },
  ])('stores the carried list while the current key is $cas, and leaves the older key as it was', ({ courant }) => {
    const ancien = JSON.stringify([{ nom: 'Mil' }, null, { id: 'x' }]);
    const stockage = installerStockageDeTest({ [CLE]: courant, [ANCIENNE]: ancien });
    const registre = monter({ reprise });
    expect(registre.current.liste).toEqual([{ id: 'r0', nom: 'Mil' }]);
    expect(registre.current.reprise).toEqual({ ok: true, value: undefined });
    expect(stockage.instantane()).toEqual({ [CLE]: '[{"id":"r0","nom":"Mil"}]', [ANCIENNE]: ancien });
  });

  it.each([
    { cas: 'once the current key holds a list, even an empty one', courant: '[]', ancien: '[{"nom":"Mil"}]' },
    { cas: 'when the older key holds nothing to carry', courant: undefined, ancien: '[null,{"id":"x"}]' },
  ])('writes nothing $cas', ({ courant, ancien }) => {
    const stockage = installerStockageDeTest({ [CLE]: courant, [ANCIENNE]: ancien });
    const avant = stockage.instantane();
    expect(monter({ reprise }).current.liste).toEqual([]);
    expect(stockage.instantane()).toEqual(avant);
  });

  it('shows the carried list when storage refuses it, and carries it over at the next mount', () => {
    const stockage = installerStockageDeTest({ [ANCIENNE]: '[{"nom":"Mil"}]' });
    stockage.refuser.add(CLE);
    const refuse = monter({ reprise });
    expect(refuse.current.liste).toEqual([{ id: 'r0', nom: 'Mil' }]);
    expect(refuse.current.reprise).toEqual({
      ok: false,
      error: "Sauvegarde locale impossible. Vérifiez l'espace disponible.",
    });
    expect(stockage.donnees.has(CLE)).toBe(false);

    stockage.refuser.delete(CLE);
    expect(monter({ reprise }).current.reprise.ok).toBe(true);
    expect(stockage.donnees.get(CLE)).toBe('[{"id":"r0","nom":"Mil"}]');
  });
});

describe('useRegistre: writes', () => {
  it('takes a list of another shape as unreadable: shown empty, never written', () => {
    const texte = '[{"nom":"sans id"}]';
    const stockage = installerStockageDeTest({ [CLE]: texte });
    const registre = monter({ autreForme: (elements) => !elements.some(estFiche) });
    expect(registre.current).toMatchObject({ liste: [], elements: [], illisible: true });
    let ecrit;
    act(() => {
      ecrit = registre.current.ecrire(registre.current.ajouter({ id: 'a', nom: 'Neuve' }));
    });
    expect(ecrit).toEqual({
      ok: false,
      error: 'Registre illisible : modification refusée pour protéger les données enregistrées.',
    });
    expect(stockage.instantane()).toEqual({ [CLE]: texte });
  });

  it.each([
    { cas: 'keeps the list', options: {}, echec: 'Échec.', attendu: 'Échec.', montree: [] },
    {
      cas: 'shows the change all the same with garderRefusee',
      options: { garderRefusee: true },
      echec: undefined,
      attendu: "Sauvegarde locale impossible. Vérifiez l'espace disponible.",
      montree: [{ id: 'a', nom: 'Neuve' }],
    },
  ])('a refused write $cas and tells its text', ({ options, echec, attendu, montree }) => {
    const stockage = installerStockageDeTest({ [CLE]: '[]' });
    stockage.refuser.add(CLE);
    const registre = monter(options);
    let ecrit;
    act(() => {
      ecrit = registre.current.ecrire(registre.current.ajouter({ id: 'a', nom: 'Neuve' }), echec);
    });
    expect(ecrit).toEqual({ ok: false, error: attendu });
    expect(registre.current.liste).toEqual(montree);
    expect(stockage.donnees.get(CLE)).toBe('[]');
  });
});
