import { afterEach, describe, expect, it } from 'vitest';
import {
  changer,
  ecrireEnsemble,
  lireRegistreVu,
  registreDe,
  remplacerEnregistrement,
  stockeDe,
  type Registre,
} from './registre';
import { installerStockage } from './storage';
import { installerStockageDeTest } from './stockageDeTest';

afterEach(() => installerStockage(null));

// The stored elements that no record shown stands for, with their places.
const nonMontres = (registre: Registre<unknown>) =>
  registre.elements.flatMap((element, rang) => (registre.places.includes(rang) ? [] : [{ rang, element }]));

describe('registreDe', () => {
  it.each([
    {
      cas: 'a record without objects is given as stored',
      stocke: { id: 'a', nom: 'Issa', surface: 2, actif: true, note: null },
      objets: [],
      vu: { id: 'a', nom: 'Issa', surface: 2, actif: true, note: null },
    },
    {
      cas: 'objects and arrays read as their JSON text, the other fields unchanged',
      stocke: { id: 'b', lieu: { region: 'Dosso' }, nom: 'Awa', tags: ['mil', 1] },
      objets: [],
      vu: { id: 'b', lieu: '{"region":"Dosso"}', nom: 'Awa', tags: '["mil",1]' },
    },
    {
      cas: 'a field named in objets stays an object',
      stocke: { id: 'c', lignes: [{ q: 1 }], lieu: { region: 'Zinder' } },
      objets: ['lignes'],
      vu: { id: 'c', lignes: [{ q: 1 }], lieu: '{"region":"Zinder"}' },
    },
  ])('$cas', ({ stocke, objets, vu }) => {
    const { liste } = registreDe([stocke], { objets });
    expect(liste).toEqual([vu]);
    expect(Object.keys(liste[0] as object)).toEqual(Object.keys(stocke));
    expect(liste[0] === stocke).toBe(JSON.stringify(stocke) === JSON.stringify(vu));
  });

  it('sets non-records aside in their places and writes every element back as stored', () => {
    const converti = { id: 'b', lieu: { region: 'Dosso' } };
    const stockes = [{ id: 'a' }, null, converti, [1], 'texte', { id: 'c' }];
    const vue = registreDe(stockes);
    expect(vue.liste).toEqual([{ id: 'a' }, { id: 'b', lieu: '{"region":"Dosso"}' }, { id: 'c' }]);
    expect(nonMontres(vue)).toEqual([
      { rang: 1, element: null },
      { rang: 3, element: [1] },
      { rang: 4, element: 'texte' },
    ]);
    const ecrit = changer(vue, vue.liste).elements;
    expect(ecrit).toEqual(stockes);
    expect(ecrit[2]).toBe(converti);
  });

  it('looks only at a record’s own fields', () => {
    const herite = Object.assign(Object.create({ parent: { x: 1 } }) as object, { id: 'd' });
    expect(registreDe([herite]).liste[0]).toBe(herite);
  });
});

describe('changer', () => {
  type Fiche = { id: string; nom?: string; lieu?: unknown };
  const lieu = { region: 'Dosso' };
  const stockes = [{ id: 'a', nom: 'Awa', lieu }, 7, { id: 'b' }, { id: 'cache' }, { id: 'c' }];
  const registre = () => registreDe<Fiche>(stockes, { montrable: (enregistrement) => enregistrement.id !== 'cache' });

  it.each([
    {
      cas: 'an edit of a copy takes its place and keeps the objects it still shows as text',
      change: (liste: Fiche[]) => remplacerEnregistrement(liste, liste[0], { ...liste[0], nom: 'Awa Issa' }),
      attendu: [{ id: 'a', nom: 'Awa Issa', lieu }, 7, { id: 'b' }, { id: 'cache' }, { id: 'c' }],
    },
    {
      cas: 'a field the edit changed is stored as the edit gives it',
      change: (liste: Fiche[]) => remplacerEnregistrement(liste, liste[0], { ...liste[0], lieu: 'Tahoua' }),
      attendu: [{ id: 'a', nom: 'Awa', lieu: 'Tahoua' }, 7, { id: 'b' }, { id: 'cache' }, { id: 'c' }],
    },
    {
      cas: 'a record added at the head goes before everything stored',
      change: (liste: Fiche[]) => [{ id: 'n' }, ...liste],
      attendu: [{ id: 'n' }, { id: 'a', nom: 'Awa', lieu }, 7, { id: 'b' }, { id: 'cache' }, { id: 'c' }],
    },
    {
      cas: 'a record added at the end goes after everything stored',
      change: (liste: Fiche[]) => [...liste, { id: 'n' }],
      attendu: [{ id: 'a', nom: 'Awa', lieu }, 7, { id: 'b' }, { id: 'cache' }, { id: 'c' }, { id: 'n' }],
    },
    {
      cas: 'a record removed leaves the hidden and the non-records in place',
      change: (liste: Fiche[]) => liste.filter((fiche) => fiche.id !== 'b'),
      attendu: [{ id: 'a', nom: 'Awa', lieu }, 7, { id: 'cache' }, { id: 'c' }],
    },
    {
      cas: 'the last record edited keeps the hidden one before it',
      change: (liste: Fiche[]) => remplacerEnregistrement(liste, liste[2], { id: 'c', nom: 'Chérif' }),
      attendu: [{ id: 'a', nom: 'Awa', lieu }, 7, { id: 'b' }, { id: 'cache' }, { id: 'c', nom: 'Chérif' }],
    },
  ])('$cas', ({ change, attendu }) => {
    const avant = registre();
    const apres = changer(avant, change(avant.liste));
    expect(apres.elements).toEqual(attendu);
  });

  it('shows what the screen gave and holds the edit for the next change', () => {
    const avant = registre();
    const montre = { ...avant.liste[0], nom: 'Awa Issa' };
    const une = changer(avant, remplacerEnregistrement(avant.liste, avant.liste[0], montre));
    expect(une.liste[0]).toBe(montre);
    const deux = changer(une, remplacerEnregistrement(une.liste, montre, { ...montre, nom: 'Awa I.' }));
    expect(deux.elements[0]).toEqual({ id: 'a', nom: 'Awa I.', lieu });
    expect(changer(deux, deux.liste.slice(1)).elements).toEqual([7, { id: 'b' }, { id: 'cache' }, { id: 'c' }]);
  });
});

describe('a view the screen computes', () => {
  type Fiche = { id: string; nom: string; statut: string };
  // Records completed as a screen shows them: a made-up id, a default status; non-records hidden.
  const vue = (elements: readonly unknown[]) => {
    const places = elements.flatMap((element, rang) => (typeof element === 'object' && element !== null ? [rang] : []));
    const liste = places.map((place, rang) => {
      const stocke = elements[place] as Partial<Fiche>;
      const statut = typeof stocke.statut === 'string' ? stocke.statut : 'Actif';
      return { id: stocke.id || `vu-${rang}`, nom: stocke.nom ?? '', statut };
    });
    return { liste, places };
  };
  const incomplet = { id: '', nom: 'Awa', statut: 3, extra: { a: 1 } };
  const complet = { id: 'b', nom: 'Issa', statut: 'Inactif' };
  const registre = () => registreDe<Fiche>(['note', incomplet, 5, complet], { vue });

  it('links each shown record to what it is stored as', () => {
    const avant = registre();
    expect(avant.liste.map((fiche) => stockeDe(avant, fiche))).toEqual([incomplet, complet]);
    expect(stockeDe(avant, { ...avant.liste[0] })).toBeUndefined();
  });

  it.each([
    {
      cas: 'an edit is stored as the screen gives it, made-up values included',
      change: (liste: Fiche[]) => remplacerEnregistrement(liste, liste[0], { ...liste[0], nom: 'Awa I.' }),
      attendu: ['note', { id: 'vu-0', nom: 'Awa I.', statut: 'Actif' }, 5, complet],
    },
    {
      cas: 'a removal keeps the others as stored, in their places',
      change: (liste: Fiche[]) => liste.slice(1),
      attendu: ['note', 5, complet],
    },
  ])('$cas', ({ change, attendu }) => {
    const avant = registre();
    const apres = changer(avant, change(avant.liste));
    expect(JSON.stringify(apres.elements)).toBe(JSON.stringify(attendu));
    expect(apres.elements.at(-1)).toBe(complet);
  });
});

describe('ecrireEnsemble', () => {
  it('refuses every write when one register could not be read, touching nothing', () => {
    const stockage = installerStockageDeTest({ a: '[{"id":1}]', b: 'pas du JSON' });
    const a = lireRegistreVu<{ id: number }>('a');
    const b = lireRegistreVu('b');
    expect(b.illisible).toBe(true);
    expect(
      ecrireEnsemble([
        { cle: 'a', registre: changer(a, []) },
        { cle: 'b', registre: changer(b, []) },
      ]),
    ).toEqual({
      ok: false,
      error: 'Registre illisible : modification refusée pour protéger les données enregistrées.',
    });
    expect(stockage.instantane()).toEqual({ a: '[{"id":1}]', b: 'pas du JSON' });
  });

  it('puts the first register back when storage refuses the second', () => {
    const stockage = installerStockageDeTest({ a: '[{"id":1}]' });
    stockage.refuser.add('b');
    const a = lireRegistreVu<{ id: number }>('a');
    const b = lireRegistreVu<{ id: number }>('b');
    const ecrit = ecrireEnsemble([
      { cle: 'a', registre: changer(a, []) },
      { cle: 'b', registre: changer(b, [{ id: 2 }]) },
    ]);
    expect(ecrit.ok).toBe(false);
    expect(stockage.instantane()).toEqual({ a: '[{"id":1}]' });
  });
});
