import { afterEach, describe, expect, it } from 'vitest';
import {
  lireArticlesStock,
  lireControlesQualite,
  lireCulturesEnregistrees,
  lireEmployes,
  lireEquipements,
  lireExploitations,
  lireFormations,
  lireLivraisons,
  lireLotsTransformation,
  lireMouvementsStock,
  lireParcellesEnregistrees,
  lireProducteurs,
  lireRecoltes,
} from './lecteurs';
import { lireRegistreAvecId, lireRegistreStrict, installerStockage } from './storage';
import { installerStockageDeTest } from './stockageDeTest';

afterEach(() => installerStockage(null));

const LOADERS = [
  { nom: 'lireProducteurs', cle: 'tivoro-producteurs-v1', lire: lireProducteurs },
  { nom: 'lireExploitations', cle: 'tivoro-exploitations-v1', lire: lireExploitations },
  { nom: 'lireRecoltes', cle: 'tivoro-recoltes-v1', lire: lireRecoltes },
  { nom: 'lireArticlesStock', cle: 'tivoro-stocks-v1', lire: lireArticlesStock },
  { nom: 'lireMouvementsStock', cle: 'tivoro-stock-movements-v1', lire: lireMouvementsStock },
  { nom: 'lireParcellesEnregistrees', cle: 'tivoro-parcelles-v1', lire: lireParcellesEnregistrees },
  { nom: 'lireCulturesEnregistrees', cle: 'tivoro-cultures-v1', lire: lireCulturesEnregistrees },
  { nom: 'lireLotsTransformation', cle: 'tivoro-transformation-v1', lire: lireLotsTransformation },
  { nom: 'lireControlesQualite', cle: 'tivoro-qualite-v1', lire: lireControlesQualite },
  { nom: 'lireLivraisons', cle: 'tivoro-logistique-v1', lire: lireLivraisons },
  { nom: 'lireEquipements', cle: 'tivoro-equipements-phase18-v1', lire: lireEquipements },
  { nom: 'lireEmployes', cle: 'tivoro-rh-phase19-test-v1', lire: lireEmployes },
  { nom: 'lireFormations', cle: 'tivoro-formations-v1', lire: lireFormations },
];

const TEXTES = [
  { texte: undefined, attendu: { liste: [], illisible: false } },
  { texte: '', attendu: { liste: [], illisible: false } },
  { texte: '[{"id":"a"},null,3]', attendu: { liste: [{ id: 'a' }, null, 3], illisible: false } },
  { texte: '{"id":"a"}', attendu: { liste: [], illisible: true } },
  { texte: 'null', attendu: { liste: [], illisible: true } },
  { texte: '[{"id":', attendu: { liste: [], illisible: true } },
];

describe.each(LOADERS)('$nom', ({ cle, lire }) => {
  it.each(TEXTES)('reads $texte and leaves the stored text as it was', ({ texte, attendu }) => {
    const stockage = installerStockageDeTest({ [cle]: texte });
    const avant = stockage.instantane();
    expect(lire()).toEqual(attendu);
    expect(stockage.instantane()).toEqual(avant);
  });

  it('keeps only the records, in stored order, when asked to', () => {
    installerStockageDeTest({ [cle]: '[{"id":"a"},null,3,[1],"x",{"id":"b"}]' });
    expect(lire({ enregistrementsSeuls: true })).toEqual({ liste: [{ id: 'a' }, { id: 'b' }], illisible: false });
  });
});

describe('readers of the link checks', () => {
  it('lireRegistreAvecId keeps only objects with a text id', () => {
    installerStockageDeTest({ 'tivoro-parcelles-v1': JSON.stringify([{ id: 'a' }, { id: 1 }, null, 'texte', []]) });
    expect(lireRegistreAvecId('tivoro-parcelles-v1')).toEqual([{ id: 'a' }]);
  });

  it.each([
    { texte: undefined, attendu: { ok: true, value: [] } },
    { texte: '[{"id":"a"}]', attendu: { ok: true, value: [{ id: 'a' }] } },
    { texte: '[{"id":"a"},null]', attendu: { ok: false, error: 'Registre illisible' } },
    { texte: '[[1]]', attendu: { ok: false, error: 'Registre illisible' } },
    { texte: '{"a":1}', attendu: { ok: false, error: 'Registre illisible' } },
  ])('lireRegistreStrict reads $texte', ({ texte, attendu }) => {
    installerStockageDeTest({ 'tivoro-cultures-v1': texte });
    expect(lireRegistreStrict('tivoro-cultures-v1')).toEqual(attendu);
  });
});
