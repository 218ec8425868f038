import { afterEach, describe, expect, it } from 'vitest';
import { ecrireChangements } from './ecritureRacine';
import type { RegistresEcrits } from '../kit/racine';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import type { Producteur } from '../data/types';

afterEach(() => installerStockage(null));

const vide: RegistresEcrits = {
  producteurs: [],
  exploitations: [],
  recoltes: [],
  articlesStock: [],
  mouvementsStock: [],
  operationsFinancieres: [],
};
// Fixtures carry only the fields the write-through passes on; it never looks inside a record.
const liste = <T>(...elements: object[]): T[] => elements as T[];
const producteur = { id: 'p1', code: 'PRO-0001', nom: 'Moussa' } as Producteur;

describe('root view write-through', () => {
  it('writes only the changed lists, as compact JSON, and leaves absent keys absent', () => {
    const stockage = installerStockageDeTest();
    const resultat = ecrireChangements(
      { producteurs: [producteur], exploitations: vide.exploitations },
      vide,
      new Set(),
    );
    expect(resultat.ok).toBe(true);
    expect(stockage.instantane()).toEqual({
      'tivoro-producteurs-v1': '[{"id":"p1","code":"PRO-0001","nom":"Moussa"}]',
    });
  });

  it('puts earlier keys back when a later write is refused', () => {
    const stockage = installerStockageDeTest({ 'tivoro-stocks-v1': '[{"id":"ancien"}]' });
    stockage.refuser.add('tivoro-finances-v1');
    const avant = stockage.instantane();
    const resultat = ecrireChangements(
      {
        articlesStock: liste({ id: 'a1', code: 'STK-0001' }),
        mouvementsStock: liste({ id: 'm1', stockId: 'a1' }),
        operationsFinancieres: [],
      },
      { ...vide, operationsFinancieres: liste({ id: 'x' }) },
      new Set(),
    );
    expect(resultat).toEqual({ ok: false, error: "Sauvegarde locale impossible. Vérifiez l'espace disponible." });
    expect(stockage.instantane()).toEqual(avant);
  });

  it('refuses any change that touches a register unreadable at start-up, writing nothing', () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': 'pas du JSON' });
    const resultat = ecrireChangements(
      { recoltes: liste({ id: 'r' }), producteurs: [producteur] },
      vide,
      new Set(['producteurs']),
    );
    expect(resultat).toEqual({
      ok: false,
      error: 'Registre illisible : modification refusée pour protéger les données enregistrées.',
    });
    expect(stockage.instantane()).toEqual({ 'tivoro-producteurs-v1': 'pas du JSON' });
  });

  it('lets other registers change while one stays unreadable', () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': '{"a":1}' });
    expect(ecrireChangements({ recoltes: liste({ id: 'r' }) }, vide, new Set(['producteurs'])).ok).toBe(true);
    expect(stockage.donnees.get('tivoro-producteurs-v1')).toBe('{"a":1}');
    expect(stockage.donnees.get('tivoro-recoltes-v1')).toBe('[{"id":"r"}]');
  });
});
