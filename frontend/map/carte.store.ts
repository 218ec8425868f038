// What the map reads from local storage besides its own contour register: the parcels, through
// the data floor's reader.
import { lireParcelles } from '../data/lecteurs';
import type { Parcelle } from '../data/types';

/** The parcels as the map sees them: records with a text id and name, in register order. */
export const lireParcellesCarte = (): Parcelle[] => lireParcelles().parcelles;
