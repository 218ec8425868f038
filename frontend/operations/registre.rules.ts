// Rules shared by the registers whose entries are read unchecked (staff, equipment): any object
// is a record, whatever its fields hold.
import { estEnregistrement } from '../data/vue';

export type Fiche = Record<string, unknown>;

export const estFiche = (element: unknown): element is Fiche => estEnregistrement(element);

/**
 * The records an edition changes: every one holding the edited record's key (a text or a number,
 * compared exactly), or the edited record alone when it has no such key, so that editing one
 * record stored without a key never changes the others.
 */
export function cibleEdition(nom: string, edite: Fiche): (record: Fiche) => boolean {
  const cle = edite[nom];
  if (typeof cle === 'string' || typeof cle === 'number') return (record) => record[nom] === cle;
  return (record) => record === edite;
}
