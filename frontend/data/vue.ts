// Registers as the screens see them. A stored register may hold anything: elements that are not
// records, records whose fields hold objects (hand edits, older versions, a restore). Screens get
// only the records, with no object where a text is shown; what they write back goes through
// `versStockage`, which gives every record they did not change and every other element exactly
// as it was stored, in its place.

/** A stored element that is not a record, with its place in the stored list. */
export interface HorsRegistre {
  rang: number;
  element: unknown;
}

export interface Vue<T> {
  /** The records, in stored order; a record whose texts had other types is a copy. */
  liste: T[];
  /** The other elements, to be put back in their places. */
  horsRegistre: HorsRegistre[];
}

// A display copy → the record as stored, so an unchanged record is written back byte for byte.
const originaux = new WeakMap<object, object>();
// A record shown → its place in the stored list it was read from; an edited record takes the place
// of the one it replaces. Elements set aside go back between the same records as before.
const rangs = new WeakMap<object, number>();

export function estEnregistrement(element: unknown): element is Record<string, unknown> {
  return typeof element === 'object' && element !== null && !Array.isArray(element);
}

/** A stored value as text: texts as they are, numbers and booleans written out, objects as JSON. */
export function enTexte(valeur: unknown): string {
  if (typeof valeur === 'string') return valeur;
  if (valeur === null || valeur === undefined) return '';
  if (typeof valeur === 'object') return JSON.stringify(valeur) ?? '';
  return String(valeur);
}

export interface OptionsVue {
  /** Fields that hold objects by design, kept as they are. */
  objets?: readonly string[];
  /** Whether a record can be shown at all; the others are kept aside like non-records. */
  montrable?(enregistrement: Record<string, unknown>): boolean;
}

// The fields, in key order, that hold an object or an array and are not named in `objets`; null
// when there is none, as for nearly every record, so that those cost no list of their fields (the
// start-up load goes through every record of the registers).
function champsAConvertir(element: Record<string, unknown>, objets: readonly string[]): string[] | null {
  let champs: string[] | null = null;
  for (const champ in element) {
    if (!Object.hasOwn(element, champ)) continue;
    const valeur = element[champ];
    if (typeof valeur === 'object' && valeur !== null && !objets.includes(champ)) (champs ??= []).push(champ);
  }
  return champs;
}

/**
 * The records of a stored list. A field holding an object or an array, except those named in
 * `objets`, reads as its JSON text, so that a screen can show it; a record without such a field
 * is given as it is.
 */
export function vueRegistre<T>(stockes: readonly unknown[], { objets = [], montrable }: OptionsVue = {}): Vue<T> {
  const liste: T[] = [];
  const horsRegistre: HorsRegistre[] = [];
  stockes.forEach((element, rang) => {
    if (!estEnregistrement(element) || (montrable && !montrable(element))) {
      horsRegistre.push({ rang, element });
      return;
    }
    const aConvertir = champsAConvertir(element, objets);
    if (aConvertir === null) {
      rangs.set(element, rang);
      // A record of a register is shown as T; fields of other types are read defensively.
      liste.push(element as T);
      return;
    }
    const copie: Record<string, unknown> = { ...element };
    for (const champ of aConvertir) copie[champ] = enTexte(element[champ]);
    originaux.set(copie, element);
    rangs.set(copie, rang);
    liste.push(copie as T);
  });
  return { liste, horsRegistre };
}

/** Gives a record built from the stored element at `rang` (a normalised copy) that element's place. */
export function noterPlace(enregistrement: object, rang: number): void {
  rangs.set(enregistrement, rang);
}

const rangDe = (element: unknown) => (typeof element === 'object' && element !== null ? rangs.get(element) : undefined);

/**
 * The list to store: unchanged records as they were read, and each element set aside back after
 * the records that came before it when it was read. New records have no place yet and stay where
 * the list puts them.
 */
export function versStockage(liste: readonly unknown[], horsRegistre: readonly HorsRegistre[]): unknown[] {
  const aRemettre = [...horsRegistre].sort((a, b) => a.rang - b.rang);
  const stockes: unknown[] = [];
  let suivant = 0;
  for (const element of liste) {
    const rang = rangDe(element);
    while (rang !== undefined && suivant < aRemettre.length && aRemettre[suivant].rang < rang) {
      stockes.push(aRemettre[suivant].element);
      suivant += 1;
    }
    stockes.push(typeof element === 'object' && element !== null ? (originaux.get(element) ?? element) : element);
  }
  for (; suivant < aRemettre.length; suivant += 1) stockes.push(aRemettre[suivant].element);
  return stockes;
}

/**
 * What to store for `modifie`, an edit of the shown record `montre`: every field that the view
 * turned into text and the edit left as shown gets its stored value back (an object stays an
 * object, a list a list); a field the edit changed is stored as the edit gives it. A record the
 * view gave as stored is its own edit.
 */
export function aStocker<T>(montre: T, modifie: T): T {
  const stocke = typeof montre === 'object' && montre !== null ? originaux.get(montre) : undefined;
  if (stocke === undefined || typeof modifie !== 'object' || modifie === null) return modifie;
  const vu = montre as Record<string, unknown>;
  const garde = stocke as Record<string, unknown>;
  const resultat: Record<string, unknown> = { ...(modifie as Record<string, unknown>) };
  for (const champ of Object.keys(garde)) {
    if (vu[champ] !== garde[champ] && Object.hasOwn(resultat, champ) && resultat[champ] === vu[champ]) {
      resultat[champ] = garde[champ];
    }
  }
  return resultat as T;
}

/**
 * Replaces a record found by identity (records need not carry an id); the new one keeps its place,
 * and is stored as `aStocker` gives it while the screens go on showing it with texts.
 */
export function remplacerEnregistrement<T>(liste: readonly T[], ancien: T, nouveau: T): T[] {
  if (typeof nouveau === 'object' && nouveau !== null) {
    const rang = rangDe(ancien);
    if (rang !== undefined) rangs.set(nouveau, rang);
    const stocke = aStocker(ancien, nouveau);
    if (stocke !== nouveau) originaux.set(nouveau, stocke as object);
  }
  return liste.map((element) => (element === ancien ? nouveau : element));
}

/** A React key for a record of a list: its id when it has a text one, else its place. */
export function cleDe(enregistrement: { id?: unknown }, rang: number): string {
  return typeof enregistrement.id === 'string' && enregistrement.id !== '' ? enregistrement.id : `#${rang}`;
}
