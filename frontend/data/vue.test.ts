import { describe, expect, it } from 'vitest';
import { versStockage, vueRegistre } from './vue';

describe('vueRegistre', () => {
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
    const { liste } = vueRegistre([stocke], { objets });
    expect(liste).toEqual([vu]);
    expect(Object.keys(liste[0] as object)).toEqual(Object.keys(stocke));
    expect(liste[0] === stocke).toBe(JSON.stringify(stocke) === JSON.stringify(vu));
  });

  it('sets non-records aside in their places and writes every element back as stored', () => {
    const converti = { id: 'b', lieu: { region: 'Dosso' } };
    const stockes = [{ id: 'a' }, null, converti, [1], 'texte', { id: 'c' }];
    const vue = vueRegistre(stockes);
    expect(vue.liste).toEqual([{ id: 'a' }, { id: 'b', lieu: '{"region":"Dosso"}' }, { id: 'c' }]);
    expect(vue.horsRegistre).toEqual([
      { rang: 1, element: null },
      { rang: 3, element: [1] },
      { rang: 4, element: 'texte' },
    ]);
    const ecrit = versStockage(vue.liste, vue.horsRegistre);
    expect(ecrit).toEqual(stockes);
    expect(ecrit[2]).toBe(converti);
  });

  it('looks only at a record’s own fields', () => {
    const herite = Object.assign(Object.create({ parent: { x: 1 } }) as object, { id: 'd' });
    expect(vueRegistre([herite]).liste[0]).toBe(herite);
  });
});
