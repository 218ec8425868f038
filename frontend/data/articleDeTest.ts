// The stock article the tests start from: 10 kg of millet in the main store, fields in the order the
// stock screen writes them; `champs` replaces or adds fields (of any type, for stored data that is
// not what the screens write).
import type { ArticleStock } from './types';

export function articleDeTest(champs?: Partial<ArticleStock>): ArticleStock;
export function articleDeTest(champs: Record<string, unknown>): Record<string, unknown>;
export function articleDeTest(champs: object = {}): object {
  return {
    produit: 'Mil',
    categorie: 'Récolte',
    quantite: 10,
    unite: 'kg',
    emplacement: 'Magasin principal',
    seuilAlerte: 0,
    observations: '',
    id: 'a1',
    code: 'STK-0001',
    createdAt: '2026-01-01T00:00:00.000Z',
    ...champs,
  };
}
