// The one way to hold a register. A stored register may hold anything: elements that are not
// records, records whose fields hold objects (hand edits, older versions, a restore). A register
// value keeps every stored element as read and, derived from them, the records a screen shows,
// fields holding objects shown as their JSON text on a copy. A change is the list the screen
// shows next: the records it keeps, replaces and adds are known by identity of the shown ones,
// so that the write gives back every element it did not change exactly as stored, in its place.
import { ecrireRegistres, lireRegistre, REFUS_ILLISIBLE } from './storage';
import { failure, type Result } from './resultat';
import { enTexte, estEnregistrement } from './vue';

export interface Registre<T> {
  /** Every stored element, records or not, in stored order: what a write stores. */
  readonly elements: readonly unknown[];
  /** The records shown, in stored order (never written to); a record whose fields held objects is a copy with texts. */
  readonly liste: T[];
  /** For each record shown, the place among `elements` of what it is stored as. */
  readonly places: readonly number[];
  /** The stored text could not be read: the register is shown empty and every write is refused. */
  readonly illisible: boolean;
}

/** The records a register shows, each with the place among the stored elements of what it is stored as. */
export type VueRegistre<T> = Pick<Registre<T>, 'liste' | 'places'>;

export interface OptionsVue<T = unknown> {
  /**
   * A view the screen computes itself from the stored elements (records completed, numbered),
   * in place of the one below; an edit of one of its records is stored as the screen gives it.
   */
  vue?(elements: readonly unknown[]): VueRegistre<T>;
  /** Fields that hold objects by design, kept as they are. */
  objets?: readonly string[];
  /** Every record shown as it is stored, objects included (for screens that read them as such). */
  commeStockes?: boolean;
  /** Whether a record can be shown at all; the others are kept in their places like non-records. */
  montrable?(enregistrement: Record<string, unknown>): boolean;
  /** The stored text could not be read: every write of the register is refused. */
  illisible?: boolean;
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
 * The register of stored elements. A field holding an object or an array, except those named in
 * `objets`, reads as its JSON text, so that a screen can show it; a record without such a field
 * is shown as it is stored.
 */
export function registreDe<T>(
  elements: readonly unknown[],
  { vue, objets = [], commeStockes = false, montrable, illisible = false }: OptionsVue<T> = {},
): Registre<T> {
  if (vue) return { elements, ...vue(elements), illisible };
  const liste: T[] = [];
  const places: number[] = [];
  elements.forEach((element, rang) => {
    if (!estEnregistrement(element) || (montrable && !montrable(element))) return;
    const aConvertir = commeStockes ? null : champsAConvertir(element, objets);
    places.push(rang);
    // A record of a register is shown as T; fields of other types are read defensively.
    if (aConvertir === null) return liste.push(element as T);
    const copie: Record<string, unknown> = { ...element };
    for (const champ of aConvertir) copie[champ] = enTexte(element[champ]);
    liste.push(copie as T);
  });
  return { elements, liste, places, illisible };
}

/** The register stored under `cle`, read leniently: unreadable text is an empty, unwritable register. */
export function lireRegistreVu<T>(cle: string, options: Omit<OptionsVue<T>, 'illisible'> = {}): Registre<T> {
  const lecture = lireRegistre<unknown>(cle);
  return registreDe<T>(lecture.liste, { ...options, illisible: lecture.illisible });
}

/**
 * What to store for `modifie`, an edit of the shown record `montre` stored as `stocke`: every
 * field that the view turned into text and the edit left as shown gets its stored value back (an
 * object stays an object, a list a list); a field the edit changed is stored as the edit gives it.
 */
function aStocker(montre: unknown, stocke: unknown, modifie: unknown): unknown {
  if (stocke === montre || !estEnregistrement(stocke) || !estEnregistrement(modifie)) return modifie;
  const vu = montre as Record<string, unknown>;
  const resultat: Record<string, unknown> = { ...modifie };
  for (const champ of Object.keys(stocke)) {
    const valeur = stocke[champ];
    // Only what this view turned into text: a screen's own view shows stored values its own way
    // (a made-up id, a default), and its edit is stored as it gives it.
    const enTexteIci = typeof valeur === 'object' && valeur !== null && vu[champ] === enTexte(valeur);
    if (enTexteIci && Object.hasOwn(resultat, champ) && resultat[champ] === vu[champ]) resultat[champ] = valeur;
  }
  return resultat;
}

/** What the shown record `record` is stored as; undefined when the register does not show it. */
export function stockeDe<T>(registre: Pick<Registre<T>, 'elements' | 'liste' | 'places'>, record: T): unknown {
  const index = registre.liste.indexOf(record);
  return index < 0 ? undefined : registre.elements[registre.places[index]];
}

/**
 * The register once the screen shows `liste`. A record of `liste` that was shown keeps what it is
 * stored as and its place. A record that was not shown, standing where a shown record stood that
 * `liste` no longer holds, replaces that one: it takes its place and keeps each of its stored
 * values that it still shows as text. Any other new record is added where `liste` puts it. Shown
 * records that `liste` leaves out are removed; every element that was not shown goes back between
 * the same records as before.
 */
export function changer<T>(registre: Registre<T>, liste: readonly T[]): Registre<T> {
  const { elements, places, illisible } = registre;
  const montres = registre.liste;
  const indexDe = new Map<unknown, number>();
  montres.forEach((record, index) => indexDe.set(record, index));
  const restes = new Set<unknown>(liste);
  const nonMontres = new Array<boolean>(elements.length).fill(true);
  for (const place of places) nonMontres[place] = false;

  const suivants: unknown[] = [];
  const nouvellesPlaces: number[] = [];
  let rangAPoser = 0;
  const poserJusqua = (rang: number) => {
    for (; rangAPoser < rang && rangAPoser < elements.length; rangAPoser += 1) {
      if (nonMontres[rangAPoser]) suivants.push(elements[rangAPoser]);
    }
  };
  liste.forEach((record, position) => {
    let index = indexDe.get(record);
    let stocke: unknown = record;
    if (index !== undefined) stocke = elements[places[index]];
    else if (position < montres.length && !restes.has(montres[position])) {
      index = position;
      stocke = aStocker(montres[index], elements[places[index]], record);
    }
    if (index !== undefined) poserJusqua(places[index]);
    nouvellesPlaces.push(suivants.length);
    suivants.push(stocke);
  });
  poserJusqua(elements.length);
  return { elements: suivants, liste: liste as T[], places: nouvellesPlaces, illisible };
}

/**
 * The list with `nouveau` in the place of `ancien`, found by identity (records need not carry an
 * id): written through `changer`, it replaces that record.
 */
export function remplacerEnregistrement<T>(liste: readonly T[], ancien: T, nouveau: T): T[] {
  return liste.map((element) => (element === ancien ? nouveau : element));
}

/**
 * Writes registers as one change, in the order given: storage holds all of them or none. A
 * register that could not be read refuses the whole change before anything is written.
 */
export function ecrireEnsemble(ecritures: readonly { cle: string; registre: Registre<unknown> }[]): Result<void> {
  if (ecritures.some(({ registre }) => registre.illisible)) return failure(REFUS_ILLISIBLE);
  return ecrireRegistres(ecritures.map(({ cle, registre }) => ({ cle, liste: registre.elements })));
}
