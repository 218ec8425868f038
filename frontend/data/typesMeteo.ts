// What the weather screen keeps in storage: the chosen place and the last forecast received.

/** A place record of the geocoding service, kept whole as the service returned it. */
export interface VilleMeteo {
  name: string;
  admin1?: string;
  country?: string;
  latitude: number;
  longitude: number;
  [champ: string]: unknown;
}

/** The last forecast received, with the place it was asked for and its time of receipt (ISO, UTC). */
export interface CacheMeteo {
  ville: VilleMeteo;
  meteo: Record<string, unknown>;
  date: string;
}
