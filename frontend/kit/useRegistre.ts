// One register as a self-contained screen holds it: the register core's value, read once when
// the screen mounts, every stored element kept in its place, and only the records that pass the
// screen's check shown. A write gives back whatever the screen does not show unchanged, and an
// unreadable register is never written while the screen lives.
import { useMemo, useState } from 'react';
import { changer, ecrireEnsemble, registreDe, type Registre, type VueRegistre } from '../data/registre';
import {
  ecrireRegistre,
  lireRegistre,
  lireRegistrePourEcriture,
  lireTexte,
  REFUS_ILLISIBLE,
  type Lecture,
} from '../data/storage';
import { failure, type Result } from '../data/resultat';

const fait: Result<void> = { ok: true, value: undefined };

export interface OptionsRegistre {
  /**
   * A list that reads whole but is to be taken as unreadable (elements of another shape, which a
   * write from what the screen shows would lose). Asked once, at mount.
   */
  autreForme?(elements: readonly unknown[]): boolean;
  /**
   * An older key carried over while this key's text is absent or empty: `reporter` gives, from
   * the older key's elements, the list this key then stores (nothing is written when it is
   * empty); the older key is left as it is. Asked once, at mount.
   */
  reprise?: { cle: string; reporter(elements: readonly unknown[]): unknown[] };
  /** A change that storage refuses stays on screen all the same, to be stored with the next write. */
  garderRefusee?: boolean;
  /**
   * Fields holding objects are shown as their JSON text, on a copy; an edit stores back every one
   * it leaves as shown. Otherwise records are shown as stored. Read at mount.
   */
  objetsEnTexte?: boolean;
}

export interface RegistreEcran<T> {
  /** The records shown, in stored order. */
  liste: T[];
  /** Every stored element, records or not, in stored order. */
  elements: readonly unknown[];
  /** For each record shown, the place among `elements` of what it is stored as. */
  places: readonly number[];
  /** The register could not be read at mount (or was of another shape): it is shown empty and never written. */
  illisible: boolean;
  /**
   * The carry-over of the older key: refused when storage refused to write it, in which case the
   * carried list is shown all the same and the carry-over is tried again at the next mount.
   */
  reprise: Result<void>;
  /** The stored list with `record` added at its end, or at its head. */
  ajouter(record: T, enTete?: boolean): unknown[];
  /** The stored list where each record shown that `estCible` picks becomes `nouveau(record)`, in its place. */
  remplacer(estCible: (record: T) => boolean, nouveau: (record: T) => T): unknown[];
  /** The stored list without the records shown that `estCible` picks. */
  retirer(estCible: (record: T) => boolean): unknown[];
  /**
   * Writes the whole list and shows it. Refused without touching storage while the register was
   * unreadable when the screen mounted; a refused write gives `echec` (storage's own text without
   * one) and keeps the list, unless `garderRefusee` says otherwise.
   */
  ecrire(liste: readonly unknown[], echec?: string): Result<void>;
  /** The stored list read again just before a write (a log others may add to); refused when unreadable. */
  relire(): Result<unknown[]>;
}

interface Montage {
  lecture: Lecture<unknown>;
  reprise: Result<void>;
}

function monter(cle: string, { autreForme, reprise }: OptionsRegistre): Montage {
  const texte = reprise ? lireTexte(cle) : null;
  if (reprise && (texte === null || texte === '')) {
    const reportee = reprise.reporter(lireRegistre<unknown>(reprise.cle).liste);
    const ecrit = reportee.length > 0 ? ecrireRegistre(cle, reportee) : fait;
    if (!ecrit.ok) return { lecture: { liste: reportee, illisible: false }, reprise: ecrit };
  }
  const lecture = lireRegistre<unknown>(cle);
  if (!lecture.illisible && autreForme?.(lecture.liste))
    return { lecture: { liste: [], illisible: true }, reprise: fait };
  return { lecture, reprise: fait };
}

/** The records a screen shows: the stored records its check keeps, or a view it computes itself. */
export type Montrer<T> = ((element: unknown) => element is T) | { vue(elements: readonly unknown[]): VueRegistre<T> };

/**
 * `montrer` is the record check or the screen's view; it must be made once (at module level or
 * when the screen mounts), not at each render. `options` are read when the screen mounts,
 * `garderRefusee` at each write.
 */
export function useRegistre<T>(cle: string, montrer: Montrer<T>, options: OptionsRegistre = {}): RegistreEcran<T> {
  const [{ lecture, reprise }] = useState(() => monter(cle, options));
  const [elements, setElements] = useState<readonly unknown[]>(lecture.liste);
  const [objetsEnTexte] = useState(options.objetsEnTexte === true);
  const registre: Registre<T> = useMemo(() => {
    const { illisible } = lecture;
    if (typeof montrer !== 'function') return registreDe<T>(elements, { vue: montrer.vue, illisible });
    return registreDe<T>(elements, { montrable: montrer, commeStockes: !objetsEnTexte, illisible });
  }, [elements, montrer, objetsEnTexte, lecture]);
  const stocker = (liste: readonly T[]) => changer(registre, liste).elements as unknown[];

  return {
    liste: registre.liste,
    elements,
    places: registre.places,
    illisible: lecture.illisible,
    reprise,
    ajouter: (record, enTete = false) => (enTete ? [record, ...elements] : [...elements, record]),
    remplacer: (estCible, nouveau) =>
      stocker(registre.liste.map((record) => (estCible(record) ? nouveau(record) : record))),
    retirer: (estCible) => stocker(registre.liste.filter((record) => !estCible(record))),
    ecrire(suivante, echec) {
      const ecrit = ecrireEnsemble([{ cle, registre: { ...registre, elements: suivante } }]);
      if (ecrit.ok || (options.garderRefusee && !registre.illisible)) setElements(suivante);
      if (!ecrit.ok) return echec === undefined || registre.illisible ? ecrit : failure(echec);
      return fait;
    },
    relire() {
      const relue = registre.illisible ? null : lireRegistrePourEcriture<unknown>(cle);
      return relue?.ok ? relue : failure(REFUS_ILLISIBLE);
    },
  };
}
