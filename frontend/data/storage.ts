// The one wrapper around local storage. Every register reader and writer of the front end goes
// through here, so the reading rules exist once and tests can inject storage failures.

import { estEnregistrement } from './vue';

import type { Result } from './resultat';

/** What a lenient read gives: the list, and whether the stored text could not be read. */
export interface Lecture<T> {
  liste: T[];
  illisible: boolean;
}

export interface Stockage {
  getItem(cle: string): string | null;
  setItem(cle: string, valeur: string): void;
  removeItem(cle: string): void;
  key(index: number): string | null;
  readonly length: number;
}

export const ECHEC_ECRITURE = "Sauvegarde locale impossible. Vérifiez l'espace disponible.";
/** The refusal of any change made over, or checked against, a register that could not be read. */
export const REFUS_ILLISIBLE = 'Registre illisible : modification refusée pour protéger les données enregistrées.';
const ECHEC_LECTURE = 'Lecture du stockage local impossible';
export const ECRITURE_APRES_REMPLACEMENT =
  "Les données viennent d'être remplacées : le logiciel redémarre, cette modification n'a pas été enregistrée.";

let stockageCourant: Stockage | null = null;
// Once the whole of storage was replaced, the page still holds the lists it read before: a write
// from them would put old data over the new until the page reloads.
let remplace = false;

function stockage(): Stockage {
  return stockageCourant ?? window.localStorage;
}

/** Test seam: replaces local storage (null puts the real one back). */
export function installerStockage(remplacant: Stockage | null): void {
  stockageCourant = remplacant;
  remplace = false;
}

export function lireTexte(cle: string): string | null {
  try {
    return stockage().getItem(cle);
  } catch {
    return null;
  }
}

/** The stored text, or a failure when storage itself refuses the read (absent is null, not a failure). */
export function lireTexteOuEchec(cle: string): Result<string | null> {
  try {
    return { ok: true, value: stockage().getItem(cle) };
  } catch {
    return { ok: false, error: ECHEC_LECTURE };
  }
}

export function ecrireTexte(cle: string, texte: string): Result<void> {
  if (remplace) return { ok: false, error: ECRITURE_APRES_REMPLACEMENT };
  try {
    stockage().setItem(cle, texte);
    return { ok: true, value: undefined };
  } catch {
    return { ok: false, error: ECHEC_ECRITURE };
  }
}

export function supprimerCle(cle: string): Result<void> {
  if (remplace) return { ok: false, error: ECRITURE_APRES_REMPLACEMENT };
  try {
    stockage().removeItem(cle);
    return { ok: true, value: undefined };
  } catch {
    return { ok: false, error: ECHEC_ECRITURE };
  }
}

/** Every key present in storage, in the storage's own order. */
export function toutesLesCles(): string[] {
  const s = stockage();
  const cles: string[] = [];
  for (let i = 0; i < s.length; i += 1) {
    const cle = s.key(i);
    if (cle !== null) cles.push(cle);
  }
  return cles;
}

type Analyse = { etat: 'absent' } | { etat: 'illisible' } | { etat: 'liste'; valeur: unknown[] };

function analyser(texte: string | null): Analyse {
  if (texte === null || texte === '') return { etat: 'absent' };
  try {
    const valeur: unknown = JSON.parse(texte);
    return Array.isArray(valeur) ? { etat: 'liste', valeur } : { etat: 'illisible' };
  } catch {
    return { etat: 'illisible' };
  }
}

export interface OptionsLecture {
  /** Only the elements that are records (objects, neither null nor arrays), in stored order. */
  enregistrementsSeuls?: boolean;
}

/**
 * The lenient reader: absent or empty text is an empty register; text that is not JSON, or JSON
 * that is not an array, is an empty list flagged unreadable. Elements are passed on unchanged,
 * or only those that are records.
 */
export function lireRegistre<T>(cle: string, { enregistrementsSeuls = false }: OptionsLecture = {}): Lecture<T> {
  const analyse = analyser(lireTexte(cle));
  if (analyse.etat !== 'liste') return { liste: [], illisible: analyse.etat === 'illisible' };
  const liste = enregistrementsSeuls ? analyse.valeur.filter(estEnregistrement) : analyse.valeur;
  return { liste: liste as T[], illisible: false };
}

/**
 * The strict reader of link checks: absent is an empty register; text that is not JSON, a value
 * that is not an array, or any element that is not a plain object makes the register unreadable.
 */
export function lireRegistreStrict<T>(cle: string, erreur = 'Registre illisible'): Result<T[]> {
  const analyse = analyser(lireTexte(cle));
  if (analyse.etat === 'absent') return { ok: true, value: [] };
  if (analyse.etat === 'illisible' || !analyse.valeur.every(estEnregistrement)) {
    return { ok: false, error: erreur };
  }
  return { ok: true, value: analyse.valeur as T[] };
}

/** Only the elements that are objects with a text `id`, in stored order; anything else is empty. */
export function lireRegistreAvecId<T extends { id: string }>(cle: string): T[] {
  const analyse = analyser(lireTexte(cle));
  if (analyse.etat !== 'liste') return [];
  return analyse.valeur.filter(
    (element): element is T => estEnregistrement(element) && typeof (element as { id?: unknown }).id === 'string',
  );
}

/**
 * Reads a register that is about to be rewritten: absent or empty text is an empty list; a read
 * that fails, text that is not JSON or a value that is not an array is refused, so a stored text
 * is never replaced by a list holding only the new records. Elements are passed on as stored.
 */
export function lireRegistrePourEcriture<T>(cle: string): Result<T[]> {
  const lu = lireTexteOuEchec(cle);
  if (!lu.ok) return lu;
  const analyse = analyser(lu.value);
  if (analyse.etat === 'absent') return { ok: true, value: [] };
  if (analyse.etat === 'illisible') return { ok: false, error: 'Registre illisible' };
  return { ok: true, value: analyse.valeur as T[] };
}

/** Writes a whole register as compact JSON; a refused write leaves the stored text as it was. */
export function ecrireRegistre(cle: string, liste: readonly unknown[]): Result<void> {
  let texte: string;
  try {
    texte = JSON.stringify(liste);
  } catch {
    return { ok: false, error: ECHEC_ECRITURE };
  }
  return ecrireTexte(cle, texte);
}

/**
 * Writes several registers as one change, in the order given. When a later write is refused, the
 * registers already written get their previous text back (or are removed again), so storage never
 * holds half of the change.
 */
export function ecrireRegistres(ecritures: readonly { cle: string; liste: readonly unknown[] }[]): Result<void> {
  const precedents: Precedent[] = [];
  for (const { cle, liste } of ecritures) {
    const texte = lireTexte(cle);
    const ecrit = ecrireRegistre(cle, liste);
    if (!ecrit.ok) {
      remettre(precedents.reverse());
      return ecrit;
    }
    precedents.push({ cle, texte });
  }
  return { ok: true, value: undefined };
}

/** A stored text as it was before a change (null: the key was absent). */
interface Precedent {
  cle: string;
  texte: string | null;
}

/** Puts previous texts back, each on its own: a text that storage refuses again is skipped. */
function remettre(precedents: readonly Precedent[]): void {
  for (const { cle, texte } of precedents) {
    if (texte === null) supprimerCle(cle);
    else ecrireTexte(cle, texte);
  }
}

/**
 * Replaces the whole of storage by `entrees` as one change, apart from the keys that `conserver`
 * keeps, which are neither removed nor written. Every other entry is removed, then `entrees` are
 * written in their order. When storage refuses a removal or a write, every entry not kept is
 * removed again and the previous texts are put back, and the change is refused. A stored text that
 * cannot be read refuses the change before anything is touched. Once it is done, every later write
 * of this page is refused: the page is to reload on the new data.
 */
export function remplacerStockage(
  entrees: readonly (readonly [string, string])[],
  conserver: (cle: string) => boolean,
): Result<void> {
  const remplacees = (): string[] => toutesLesCles().filter((cle) => !conserver(cle));
  const precedents: Precedent[] = [];
  try {
    for (const cle of remplacees()) {
      const lu = lireTexteOuEchec(cle);
      if (!lu.ok) return lu;
      precedents.push({ cle, texte: lu.value });
    }
  } catch {
    return { ok: false, error: ECHEC_LECTURE };
  }
  const fait =
    precedents.every(({ cle }) => supprimerCle(cle).ok) &&
    entrees.every(([cle, texte]) => conserver(cle) || ecrireTexte(cle, texte).ok);
  if (fait) {
    remplace = true;
    return { ok: true, value: undefined };
  }
  try {
    for (const cle of remplacees()) supprimerCle(cle);
  } catch {
    // The keys cannot be listed any more: the previous texts are still written back below.
  }
  remettre(precedents);
  return { ok: false, error: ECHEC_ECRITURE };
}
