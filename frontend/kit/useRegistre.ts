// One register as a self-contained screen holds it: read once when the screen mounts, every stored
// element kept in its place, and only the records that pass the screen's check shown. A write
// gives back whatever the screen does not show unchanged, and an unreadable register is never
// written while the screen lives.
import { useMemo, useState } from 'react';
import { ecrireRegistre, lireRegistre, lireRegistrePourEcriture, REFUS_ILLISIBLE } from '../data/storage';
import type { Result } from '../data/resultat';

const refus = { ok: false, error: REFUS_ILLISIBLE } as const;

export interface Registre<T> {
  /** The records shown, in stored order. */
  liste: T[];
  /** The stored list with `record` added at its end, or at its head. */
  ajouter(record: T, enTete?: boolean): unknown[];
  /** The stored list where each record that `estCible` picks becomes `nouveau(record)`, in its place. */
  remplacer(estCible: (record: T) => boolean, nouveau: (record: T) => T): unknown[];
  /** The stored list without the records that `estCible` picks. */
  retirer(estCible: (record: T) => boolean): unknown[];
  /**
   * Writes the whole list and shows it. Refused without touching storage while the register was
   * unreadable when the screen mounted; a refused write gives `echec` and keeps the list.
   */
  ecrire(liste: readonly unknown[], echec: string): Result<void>;
  /** The stored list read again just before a write (a log others may add to); refused when unreadable. */
  relire(): Result<unknown[]>;
}

/** `garder` is the record check; it must be a module-level function, not one made at each render. */
export function useRegistre<T>(cle: string, garder: (element: unknown) => element is T): Registre<T> {
  const [lecture] = useState(() => lireRegistre<unknown>(cle));
  const [elements, setElements] = useState<readonly unknown[]>(lecture.liste);
  const liste = useMemo(() => elements.filter(garder), [elements, garder]);

  return {
    liste,
    ajouter: (record, enTete = false) => (enTete ? [record, ...elements] : [...elements, record]),
    remplacer: (estCible, nouveau) =>
      elements.map((element) => (garder(element) && estCible(element) ? nouveau(element) : element)),
    retirer: (estCible) => elements.filter((element) => !(garder(element) && estCible(element))),
    ecrire(suivante, echec) {
      if (lecture.illisible) return refus;
      if (!ecrireRegistre(cle, suivante).ok) return { ok: false, error: echec };
      setElements(suivante);
      return { ok: true, value: undefined };
    },
    relire() {
      if (lecture.illisible) return refus;
      const relue = lireRegistrePourEcriture<unknown>(cle);
      return relue.ok ? relue : refus;
    },
  };
}
