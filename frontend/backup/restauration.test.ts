import { afterEach, describe, expect, it } from 'vitest';
import { failure, success, type Result } from '../data/resultat';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { installerPontDeTest, retirerPontDeTest } from './pontDeTest';
import { restaurerSauvegarde, verifierSauvegarde } from './restauration';
import { empreinteDonnees, type Sauvegarde } from './sauvegarde.rules';

afterEach(() => {
  installerStockage(null);
  retirerPontDeTest();
});

const DONNEES = {
  'tivoro-producteurs-v1': '[{"id":"p1","nom":"Issa"},{"id":"p2","nom":"Awa"}]',
  'tivoro-structure': '{"nom":"Union Kokari"}',
  'tivoro-notes': 'é€ "q" \\ ligne\nsuite\tfin',
};

function valeurDe<T>(resultat: Result<T>): T {
  if (!resultat.ok) throw new Error(resultat.error);
  return resultat.value;
}

/** A backup document as this system writes it, with any member replaced or added. */
async function documentDe(
  donnees: Record<string, unknown> = DONNEES,
  autres: Record<string, unknown> = {},
): Promise<Record<string, unknown>> {
  return {
    format: 'tivoro-sauvegarde',
    versionFormat: 1,
    produit: { id: 'agriculture', nom: 'TIVORO Quorel', version: '2.1.5' },
    creeLe: '2026-03-14T08:15:02.123Z',
    enregistrements: 2,
    controle: await empreinteDonnees(donnees),
    donnees,
    ...autres,
  };
}

const fichier = (texte: string) => new File([texte], 'sauvegarde.json', { type: 'application/json' });

/** A file of the given size whose content must never be read. */
const fichierIllisible = (size: number) => ({ size, arrayBuffer: () => Promise.reject(new Error('lu')) });

describe('checking a picked file', () => {
  const STOCKE = { 'tivoro-producteurs-v1': '[{"id":"p9"}]', 'tivoro-sauvegarde-derniere': '2026-03-01T00:00:00Z' };

  it.each([
    {
      cas: 'more than 60,000,000 bytes',
      fichier: async () => fichierIllisible(60_000_001),
      message: 'Fichier trop volumineux.',
    },
    {
      cas: 'text that is not JSON',
      fichier: async () => fichier('{"format":"tivoro-sauvegarde",'),
      message: "Ce fichier n'est pas une sauvegarde TIVORO (format illisible).",
    },
    {
      cas: 'a list',
      fichier: async () => fichier('[{"format":"tivoro-sauvegarde","donnees":{}}]'),
      message: "Ce fichier n'est pas une sauvegarde TIVORO.",
    },
    {
      cas: 'another format',
      fichier: async () => fichier(JSON.stringify(await documentDe(DONNEES, { format: 'tivoro-export' }))),
      message: "Ce fichier n'est pas une sauvegarde TIVORO.",
    },
    {
      cas: 'donnees null',
      fichier: async () => fichier(JSON.stringify(await documentDe(DONNEES, { donnees: null }))),
      message: "Ce fichier n'est pas une sauvegarde TIVORO.",
    },
    {
      cas: 'no produit',
      fichier: async () => fichier(JSON.stringify(await documentDe(DONNEES, { produit: undefined }))),
      message: 'Cette sauvegarde vient de un autre logiciel : elle ne peut pas être restaurée dans TIVORO Quorel.',
    },
    {
      cas: 'another produit.id',
      fichier: async () =>
        fichier(JSON.stringify(await documentDe(DONNEES, { produit: { id: 'elevage', nom: 'TIVORO Élevage' } }))),
      message: 'Cette sauvegarde vient de TIVORO Élevage : elle ne peut pas être restaurée dans TIVORO Quorel.',
    },
    {
      cas: 'a number in donnees, its control matching',
      fichier: async () => fichier(JSON.stringify(await documentDe({ ...DONNEES, 'tivoro-compte': 3 }))),
      message: 'Sauvegarde endommagée : contenu inattendu.',
    },
    {
      cas: 'one edited value',
      fichier: async () => fichier(JSON.stringify(await documentDe(DONNEES)).replace('Issa', 'Isa')),
      message: "Sauvegarde endommagée ou modifiée : le contrôle d'intégrité a échoué. Rien n'a été restauré.",
    },
    {
      cas: 'two members swapped',
      fichier: async () => {
        const { 'tivoro-structure': structure, ...reste } = DONNEES;
        const document = await documentDe(DONNEES);
        return fichier(JSON.stringify({ ...document, donnees: { 'tivoro-structure': structure, ...reste } }));
      },
      message: "Sauvegarde endommagée ou modifiée : le contrôle d'intégrité a échoué. Rien n'a été restauré.",
    },
    {
      cas: 'no control',
      fichier: async () => fichier(JSON.stringify(await documentDe(DONNEES, { controle: undefined }))),
      message: "Sauvegarde endommagée ou modifiée : le contrôle d'intégrité a échoué. Rien n'a été restauré.",
    },
  ])('refuses $cas, storage unchanged', async ({ fichier: faire, message }) => {
    const stockage = installerStockageDeTest(STOCKE);
    expect(await verifierSauvegarde(await faire())).toEqual(failure(message));
    expect(stockage.instantane()).toEqual(STOCKE);
  });

  it.each([
    { cas: 'as written', texte: async () => JSON.stringify(await documentDe()) },
    { cas: 're-indented by hand', texte: async () => JSON.stringify(await documentDe(), null, 2) },
    { cas: 'with a byte-order mark', texte: async () => `\uFEFF${JSON.stringify(await documentDe())}` },
    {
      cas: 'with format placed last',
      texte: async () => {
        const { format, ...reste } = await documentDe();
        return JSON.stringify({ ...reste, format });
      },
    },
    {
      cas: 'from versionFormat 2 of another version and name',
      texte: async () =>
        JSON.stringify(
          await documentDe(DONNEES, {
            versionFormat: 2,
            produit: { id: 'agriculture', nom: { texte: 'Quorel' }, version: 3 },
            creeLe: 'hier',
            enregistrements: 'beaucoup',
          }),
        ),
    },
    {
      cas: 'escaped where the writer would not escape',
      texte: async () => JSON.stringify(await documentDe()).replace('é€', '\\u00e9\\u20ac'),
    },
  ])('accepts a backup $cas, counting its records anew', async ({ texte }) => {
    installerStockageDeTest(STOCKE);
    const verifiee = valeurDe(await verifierSauvegarde(fichier(await texte())));
    expect(verifiee.tables).toBe(3);
    expect(verifiee.enregistrements).toBe(2);
    expect(verifiee.sauvegarde.donnees).toEqual(DONNEES);
  });

  it('reads a file of exactly 60,000,000 bytes', async () => {
    const texte = JSON.stringify(await documentDe());
    const bytes = new TextEncoder().encode(texte);
    const limite = { size: 60_000_000, arrayBuffer: () => Promise.resolve(bytes.buffer) };
    await expect(verifierSauvegarde(limite)).resolves.toMatchObject({ ok: true, value: { tables: 3 } });
  });
});

describe('restoring a verified backup', () => {
  const TENUE = {
    'tivoro-sauvegarde-derniere': '2026-03-01T08:00:00.000Z',
    'tivoro-sauvegarde-derniere-auto': '2026-03-01',
    'tivoro-sauvegarde-auto-active': 'non',
  };
  const ACTUEL = {
    'tivoro-producteurs-v1': '[{"id":"p9","nom":"Sani"}]',
    'tivoro-stocks-v1': '[{"id":"s1"}]',
    'ancienne-cle': 'x',
  };

  async function verifiee(donnees: Record<string, string>) {
    return valeurDe(await verifierSauvegarde(fichier(JSON.stringify(await documentDe(donnees)))));
  }

  it('takes a safety copy of the current entries, then holds exactly the backup, bookkeeping kept', async () => {
    const stockage = installerStockageDeTest({ ...ACTUEL, ...TENUE });
    const invoke = installerPontDeTest();
    const restauree = await restaurerSauvegarde(
      await verifiee({
        ...DONNEES,
        'tivoro-sauvegarde-derniere': 'du fichier',
        'tivoro-sauvegarde-auto-active': 'oui',
      }),
    );
    expect(restauree).toEqual(success(undefined));
    expect(invoke).toHaveBeenCalledTimes(1);
    const { motif, contenu } = invoke.mock.calls[0][1];
    expect(motif).toBe('avant-restauration');
    const copie = JSON.parse(contenu) as Sauvegarde;
    expect(copie.donnees).toEqual(ACTUEL);
    expect(stockage.instantane()).toEqual({
      ...DONNEES,
      'tivoro-sauvegarde-derniere': copie.creeLe,
      'tivoro-sauvegarde-derniere-auto': '2026-03-01',
      'tivoro-sauvegarde-auto-active': 'non',
    });
  });

  it('keeps an entry whose key names an object member in the safety copy, and restores every such entry', async () => {
    const speciales = (valeur: string) =>
      Object.fromEntries(['__proto__', 'constructor', 'toString'].map((cle) => [cle, valeur]));
    const stockage = installerStockageDeTest({ ...speciales('avant'), ...TENUE });
    const invoke = installerPontDeTest();
    const restauree = await verifiee({ ...speciales('[1]'), ...DONNEES });
    expect(restauree).toMatchObject({ tables: 6, enregistrements: 5 });
    expect(await restaurerSauvegarde(restauree)).toEqual(success(undefined));
    const copie = JSON.parse(invoke.mock.calls[0][1].contenu) as Sauvegarde;
    expect(copie.donnees).toEqual(speciales('avant'));
    expect(Object.keys(copie.donnees)).toEqual(['__proto__', 'constructor', 'toString']);
    expect(stockage.instantane()).toEqual({
      ...speciales('[1]'),
      ...DONNEES,
      ...TENUE,
      'tivoro-sauvegarde-derniere': copie.creeLe,
    });
  });

  it('takes no safety copy when nothing but the bookkeeping is stored', async () => {
    const stockage = installerStockageDeTest(TENUE);
    const invoke = installerPontDeTest();
    expect(await restaurerSauvegarde(await verifiee(DONNEES))).toEqual(success(undefined));
    expect(invoke).not.toHaveBeenCalled();
    expect(stockage.instantane()).toEqual({ ...TENUE, ...DONNEES });
  });

  it('with an empty backup removes every entry but the bookkeeping, after the safety copy', async () => {
    const stockage = installerStockageDeTest({ ...ACTUEL, ...TENUE });
    const invoke = installerPontDeTest();
    const vide = await verifiee({});
    expect(vide).toMatchObject({ tables: 0, enregistrements: 0 });
    expect(await restaurerSauvegarde(vide)).toEqual(success(undefined));
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(Object.keys(stockage.instantane()).sort()).toEqual(Object.keys(TENUE).sort());
  });

  it('stops on a failed safety copy with its text, touching nothing', async () => {
    const stockage = installerStockageDeTest({ ...ACTUEL, ...TENUE });
    installerPontDeTest(() => Promise.reject('Ecriture de la sauvegarde : Read-only file system (os error 30)'));
    const backup = await verifiee(DONNEES);
    expect(await restaurerSauvegarde(backup)).toEqual(
      failure('Ecriture de la sauvegarde : Read-only file system (os error 30)'),
    );
    expect(stockage.instantane()).toEqual({ ...ACTUEL, ...TENUE });
  });

  it('puts the previous entries back when storage runs out half way', async () => {
    const stockage = installerStockageDeTest({ ...ACTUEL, ...TENUE });
    stockage.refuser.add('tivoro-structure');
    const invoke = installerPontDeTest();
    expect(await restaurerSauvegarde(await verifiee(DONNEES))).toEqual(
      failure(
        'Restauration impossible (espace de stockage insuffisant). Les données précédentes ont été remises en place.',
      ),
    );
    const copie = JSON.parse(invoke.mock.calls[0][1].contenu) as Sauvegarde;
    expect(stockage.instantane()).toEqual({ ...ACTUEL, ...TENUE, 'tivoro-sauvegarde-derniere': copie.creeLe });
  });
});
