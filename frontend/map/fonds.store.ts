// The base-map packs in the web view's browser database. Each operation opens the database, runs
// its requests and closes it again, on success and failure alike: no connection stays open.
import { champ } from '../data/champs';
import type { PackCartographique } from './geojson.rules';

const BASE = 'tivoro-sig-fond-v1';
const MAGASIN = 'fonds';
export const CLE_PRINCIPAL = 'principal';
const PREFIXE_PACK = 'pack:';

/** A pack as the listing gives it. */
export interface PackListe {
  id: string;
  name: string;
}

/** A record as stored: the historical base map was not written by this code and may hold anything. */
export type EnregistrementFond = PackCartographique | Record<string, unknown>;

export function ouvrirBaseFonds(): Promise<IDBDatabase> {
  return new Promise((reussi, echoue) => {
    const demande = indexedDB.open(BASE, 1);
    demande.onupgradeneeded = () => {
      const base = demande.result;
      if (!base.objectStoreNames.contains(MAGASIN)) base.createObjectStore(MAGASIN);
    };
    demande.onsuccess = () => reussi(demande.result);
    demande.onerror = () => echoue(demande.error);
  });
}

async function avecBase<T>(travail: (base: IDBDatabase) => Promise<T>): Promise<T> {
  const base = await ouvrirBaseFonds();
  try {
    return await travail(base);
  } finally {
    base.close();
  }
}

/** Runs one request in its own transaction; its result once the transaction has completed. */
function requete<T>(
  base: IDBDatabase,
  mode: IDBTransactionMode,
  faire: (magasin: IDBObjectStore) => IDBRequest<T>,
): Promise<T> {
  return new Promise((reussi, echoue) => {
    const transaction = base.transaction(MAGASIN, mode);
    const demande = faire(transaction.objectStore(MAGASIN));
    transaction.oncomplete = () => reussi(demande.result);
    transaction.onerror = () => echoue(transaction.error ?? demande.error);
    transaction.onabort = () => echoue(transaction.error ?? demande.error);
  });
}

function enregistrement(valeur: unknown): EnregistrementFond | null {
  return typeof valeur === 'object' && valeur !== null ? (valeur as EnregistrementFond) : null;
}

function lireDans(base: IDBDatabase, cle: string): Promise<EnregistrementFond | null> {
  return requete<unknown>(base, 'readonly', (magasin) => magasin.get(cle)).then(enregistrement);
}

export const lirePack = (cle: string): Promise<EnregistrementFond | null> => avecBase((base) => lireDans(base, cle));

export const lireFondPrincipal = (): Promise<EnregistrementFond | null> => lirePack(CLE_PRINCIPAL);

/**
 * "principal" and the imported packs, in ascending key order, as {id, name}. A record is read for
 * its name unless `noms` gives it: a key keeps its record from its import to its removal, so a
 * name once read (or just written) is still right, and a new listing need not read a pack of
 * megabytes again.
 */
export function listerPacks(noms: ReadonlyMap<string, string> = new Map()): Promise<PackListe[]> {
  return avecBase(async (base) => {
    const cles = await requete(base, 'readonly', (magasin) => magasin.getAllKeys());
    const packs: PackListe[] = [];
    for (const cle of cles) {
      if (typeof cle !== 'string' || (cle !== CLE_PRINCIPAL && !cle.startsWith(PREFIXE_PACK))) continue;
      const connu = noms.get(cle);
      if (connu !== undefined) {
        packs.push({ id: cle, name: connu });
        continue;
      }
      const lu = await lireDans(base, cle);
      if (lu) packs.push({ id: cle, name: nomDuFond(lu) });
    }
    return packs;
  });
}

/** Stores the record under the key, or deletes the key when given none. */
export async function ecrirePack(cle: string, pack: PackCartographique | null): Promise<void> {
  await avecBase((base) =>
    pack === null
      ? requete(base, 'readwrite', (magasin) => magasin.delete(cle))
      : requete(base, 'readwrite', (magasin) => magasin.put(pack, cle)),
  );
}

/** "pack:", the time in base 36, ":" and up to six random characters of 0-9 and a-z. */
export function nouvelleClePack(maintenant: number, aleatoire: () => number): string {
  return `${PREFIXE_PACK}${maintenant.toString(36)}:${aleatoire().toString(36).slice(2, 8)}`;
}

export function nomDuFond(pack: EnregistrementFond): string {
  const nom = champ(pack, 'name');
  return typeof nom === 'string' ? nom : '';
}

/** The record's features, or none when it holds no list. */
export function entitesDuFond(pack: EnregistrementFond | null): readonly unknown[] {
  const entites = champ(pack, 'features');
  return Array.isArray(entites) ? entites : [];
}
