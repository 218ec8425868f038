// How the analysis screens read a register: its records, and whether its stored text could be read.
import type { Lecture, OptionsLecture } from '../data/storage';

export interface Source {
  /** The stored elements that are records, in stored order. */
  lignes: object[];
  /** The stored text is not JSON, or not an array: the screen names the register and leaves it out. */
  erreur: boolean;
}

/** Reads one register through its public reader; an absent or empty entry is no error. */
export function lireSource(lire: (options: OptionsLecture) => Lecture<object>): Source {
  const { liste, illisible } = lire({ enregistrementsSeuls: true });
  return { lignes: liste, erreur: illisible };
}
