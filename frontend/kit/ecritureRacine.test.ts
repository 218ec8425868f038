import { afterEach, describe, expect, it } from 'vitest';
import { ECRITURES, ecrireChangements, type RegistresTenus } from './ecritureRacine';
import type { RegistresEcrits } from './racine';
import { registreDe } from '../data/registre';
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
  ventes: [],
  operationsFinancieres: [],
};
// The registers held as the root view holds them; those named in `illisibles` were unreadable.
const tenus = (listes: RegistresEcrits, illisibles: ReadonlySet<string>): RegistresTenus =>
  Object.fromEntries(
    ECRITURES.map(({ nom }) => [nom, registreDe(listes[nom], { illisible: illisibles.has(nom) })]),
  ) as RegistresTenus;
// Fixtures carry only the fields the write-through passes on; it never looks inside a record.
const liste = <T>(...elements: object[]): T[] => elements as T[];
const producteur = { id: 'p1', code: 'PRO-0001', nom: 'Moussa' } as Producteur;

describe('root view write-through', () => {
  it('writes only the changed lists, as compact JSON, and leaves absent keys absent', () => {
    const stockage = installerStockageDeTest();
    const enMemoire = tenus(vide, new Set());
    const resultat = ecrireChangements(
      { producteurs: [producteur], exploitations: enMemoire.exploitations.liste },
      enMemoire,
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
      tenus({ ...vide, operationsFinancieres: liste({ id: 'x' }) }, new Set()),
    );
    expect(resultat).toEqual({ ok: false, error: "Sauvegarde locale impossible. Vérifiez l'espace disponible." });
    expect(stockage.instantane()).toEqual(avant);
  });

  it('refuses any change that touches a register unreadable at start-up, writing nothing', () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': 'pas du JSON' });
    const resultat = ecrireChangements(
      { recoltes: liste({ id: 'r' }), producteurs: [producteur] },
      tenus(vide, new Set(['producteurs'])),
    );
    expect(resultat).toEqual({
      ok: false,
      error: 'Registre illisible : modification refusée pour protéger les données enregistrées.',
    });
    expect(stockage.instantane()).toEqual({ 'tivoro-producteurs-v1': 'pas du JSON' });
  });

  it('lets other registers change while one stays unreadable', () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': '{"a":1}' });
    expect(ecrireChangements({ recoltes: liste({ id: 'r' }) }, tenus(vide, new Set(['producteurs']))).ok).toBe(true);
    expect(stockage.donnees.get('tivoro-producteurs-v1')).toBe('{"a":1}');
    expect(stockage.donnees.get('tivoro-recoltes-v1')).toBe('[{"id":"r"}]');
  });
});
