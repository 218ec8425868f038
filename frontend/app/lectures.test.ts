import { afterEach, describe, expect, it } from 'vitest';
import {
  lireArticlesStock,
  lireCultures,
  lireCulturesPourLiens,
  lireExploitations,
  lireLotsTransformation,
  lireMouvementsStock,
  lireParcelles,
  lireProducteurs,
  lireRecoltes,
  lireRecoltesPourLiens,
} from '../data/lecteurs';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { lireStructure } from '../data/structure.store';
import { lireSource } from '../analysis/sources';
import { lireCacheMeteo, lireVilleMeteo } from '../analysis/meteo.store';
import { lireEntreesStock } from '../harvests/journalStock';
import { lireClientsAvecEtat, lireVentesAvecEtat } from '../sales/commercialisation.store';
import { chargerParametresFiscaux } from '../sales/fiscalite.store';
import { lireEncaissementsAvecEtat, lireOperationsFinancieres } from '../sales/journalEncaissement';
import { lireUtilisateurs } from '../users/utilisateurs.store';
import { chargerDemarrage } from './demarrage';

afterEach(() => installerStockage(null));

// Three stored values that are not a register of records: text that is not JSON, a JSON object,
// and a list whose elements are of every other type, with one bare record among them.
const PAS_JSON = 'pas du JSON';
const OBJET = '{"a":1}';
const MELANGE = [1, 'x', null, [], true, { id: 'r' }];

const illisible = { liste: [], illisible: true };
const telQuel = { liste: MELANGE, illisible: false };
const refuse = { ok: false };
const structureParDefaut = {
  nom: 'Coopérative pilote',
  type: 'Coopérative',
  region: '',
  commune: '',
  responsable: '',
};
const fiscaliteParDefaut = { pays: 'Niger', identifiantFiscal: '', taxes: [] };

/** What a reader gives, or the message it throws. */
function issue(lire: () => unknown): unknown {
  try {
    return lire();
  } catch (erreur) {
    return { leve: erreur instanceof Error ? erreur.message : String(erreur) };
  }
}

const resultat = (lu: { ok: boolean }) => ({ ok: lu.ok });

describe.each([
  { lecteur: 'lireProducteurs', cle: 'tivoro-producteurs-v1', lire: () => lireProducteurs() },
  { lecteur: 'lireExploitations', cle: 'tivoro-exploitations-v1', lire: () => lireExploitations() },
  { lecteur: 'lireRecoltes', cle: 'tivoro-recoltes-v1', lire: () => lireRecoltes() },
  { lecteur: 'lireArticlesStock', cle: 'tivoro-stocks-v1', lire: () => lireArticlesStock() },
  { lecteur: 'lireMouvementsStock', cle: 'tivoro-stock-movements-v1', lire: () => lireMouvementsStock() },
  { lecteur: 'lireOperationsFinancieres', cle: 'tivoro-finances-v1', lire: () => lireOperationsFinancieres() },
  { lecteur: 'lireClients', cle: 'tivoro-commercialisation-clients-v1', lire: () => lireClientsAvecEtat() },
  { lecteur: 'lireVentes', cle: 'tivoro-commercialisation-ventes-v1', lire: () => lireVentesAvecEtat() },
])('$lecteur, the register as stored', ({ cle, lire }) => {
  it.each([
    { stocke: PAS_JSON, attendu: illisible },
    { stocke: OBJET, attendu: illisible },
    { stocke: JSON.stringify(MELANGE), attendu: telQuel },
  ])('reads $stocke', ({ stocke, attendu }) => {
    const stockage = installerStockageDeTest({ [cle]: stocke });
    expect(issue(lire)).toEqual(attendu);
    expect(stockage.instantane()).toEqual({ [cle]: stocke });
  });
});

describe('every other reader against its own rule', () => {
  it.each([
    {
      lecteur: 'lireEntreesStock',
      cle: 'tivoro-recoltes-entrees-stock-v1',
      lire: lireEntreesStock,
      pasJson: { leve: 'Registre des entrées récoltes illisible : ne pas poursuivre' },
      objet: [],
      melange: MELANGE,
    },
    {
      lecteur: 'lireEncaissements',
      cle: 'tivoro-commercialisation-encaissements-v1',
      lire: lireEncaissementsAvecEtat,
      pasJson: illisible,
      objet: illisible,
      melange: { liste: [], illisible: false },
    },
    {
      lecteur: 'lireCultures (records with a text id)',
      cle: 'tivoro-cultures-v1',
      lire: lireCultures,
      pasJson: [],
      objet: [],
      melange: [{ id: 'r' }],
    },
    {
      lecteur: 'lireParcelles',
      cle: 'tivoro-parcelles-v1',
      lire: () => {
        const { parcelles, illisible } = lireParcelles();
        return { parcelles, illisible };
      },
      pasJson: { parcelles: [], illisible: true },
      objet: { parcelles: [], illisible: true },
      melange: { parcelles: [], illisible: false },
    },
    {
      lecteur: 'lireCulturesPourLiens',
      cle: 'tivoro-cultures-v1',
      lire: () => resultat(lireCulturesPourLiens()),
      pasJson: refuse,
      objet: refuse,
      melange: refuse,
    },
    {
      lecteur: 'lireRecoltesPourLiens',
      cle: 'tivoro-recoltes-v1',
      lire: () => resultat(lireRecoltesPourLiens()),
      pasJson: refuse,
      objet: refuse,
      melange: refuse,
    },
    {
      lecteur: 'lireUtilisateurs',
      cle: 'tivoro-utilisateurs-v1',
      lire: () => resultat(lireUtilisateurs()),
      pasJson: refuse,
      objet: refuse,
      melange: refuse,
    },
    {
      lecteur: 'lireSource (analysis screens)',
      cle: 'tivoro-transformation-v1',
      lire: () => lireSource(lireLotsTransformation),
      pasJson: { lignes: [], erreur: true },
      objet: { lignes: [], erreur: true },
      melange: { lignes: [{ id: 'r' }], erreur: false },
    },
    {
      lecteur: 'lireStructure',
      cle: 'tivoro-structure',
      lire: lireStructure,
      pasJson: structureParDefaut,
      objet: { a: 1, nom: '', type: '', region: '', commune: '', responsable: '' },
      melange: structureParDefaut,
    },
    {
      lecteur: 'chargerParametresFiscaux',
      cle: 'tivoro-commercialisation-fiscalite-v1',
      lire: chargerParametresFiscaux,
      pasJson: fiscaliteParDefaut,
      objet: fiscaliteParDefaut,
      melange: fiscaliteParDefaut,
    },
    {
      lecteur: 'lireVilleMeteo',
      cle: 'tivoro-meteo-ville-v1',
      lire: lireVilleMeteo,
      pasJson: null,
      objet: null,
      melange: null,
    },
    {
      lecteur: 'lireCacheMeteo',
      cle: 'tivoro-meteo-cache-v1',
      lire: lireCacheMeteo,
      pasJson: null,
      objet: null,
      melange: null,
    },
  ])('$lecteur', ({ cle, lire, pasJson, objet, melange }) => {
    for (const [stocke, attendu] of [
      [PAS_JSON, pasJson],
      [OBJET, objet],
      [JSON.stringify(MELANGE), melange],
    ] as const) {
      const stockage = installerStockageDeTest({ [cle]: stocke });
      expect(issue(lire), stocke).toEqual(attendu);
      expect(stockage.instantane(), stocke).toEqual({ [cle]: stocke });
    }
  });
});

describe('start-up over a register that is not a list', () => {
  it.each([
    { cle: 'tivoro-producteurs-v1', illisible: ['producteurs'] },
    { cle: 'tivoro-exploitations-v1', illisible: ['exploitations'] },
    { cle: 'tivoro-recoltes-v1', illisible: ['recoltes'] },
    { cle: 'tivoro-stocks-v1', illisible: ['articlesStock'] },
    { cle: 'tivoro-stock-movements-v1', illisible: ['mouvementsStock'] },
    { cle: 'tivoro-finances-v1', illisible: ['operationsFinancieres'] },
    { cle: 'tivoro-commercialisation-clients-v1', illisible: ['clients'] },
    { cle: 'tivoro-commercialisation-ventes-v1', illisible: ['ventes'] },
    { cle: 'tivoro-commercialisation-encaissements-v1', illisible: ['encaissements'] },
    { cle: 'tivoro-recoltes-entrees-stock-v1', illisible: [] },
    { cle: 'tivoro-commercialisation-fiscalite-v1', illisible: [] },
    { cle: 'tivoro-structure', illisible: [] },
  ])('goes on when $cle holds a JSON object, the entry left as it was', ({ cle, illisible }) => {
    const stockage = installerStockageDeTest({ [cle]: OBJET });
    const demarrage = chargerDemarrage();
    if (!demarrage.ok) throw new Error(demarrage.error);
    expect([...demarrage.value.illisibles]).toEqual(illisible);
    expect(demarrage.value.registres.entreesStock).toEqual([]);
    expect(stockage.instantane()).toEqual({ [cle]: OBJET });
  });
});
