// Reading GeoJSON for the base-map packs: usable positions, bounding boxes and the features an
// imported document keeps. Pure functions of parsed values, which may hold anything.
import { champ } from '../data/champs';
import type { Result } from '../data/resultat';
import { estEnregistrement } from '../data/vue';

/** A [longitude, latitude] pair in decimal degrees. */
export type Position = [number, number];

/** [west, south, east, north]: smallest longitude, smallest latitude, largest longitude, largest latitude. */
export type Bornes = [number, number, number, number];

/** A retained GeoJSON feature, every member as it stood in the file. */
export type EntiteGeoJson = Record<string, unknown>;

/** One base-map pack as the browser database holds it. */
export interface PackCartographique {
  name: string;
  features: EntiteGeoJson[];
}

export const MAX_OCTETS_PACK = 12 * 1024 * 1024;
export const MAX_ENTITES_PACK = 30_000;
const PROFONDEUR_MAX = 8;
const MAX_POSITIONS = 300_000;

const TYPES_RETENUS = new Set(['Point', 'MultiPoint', 'LineString', 'MultiLineString', 'Polygon', 'MultiPolygon']);

/** The first two members are finite numbers, the longitude within -180..180, the latitude within -90..90. */
export function estPositionUtilisable(valeur: readonly unknown[]): boolean {
  const [lon, lat] = valeur;
  return (
    typeof lon === 'number' &&
    typeof lat === 'number' &&
    Number.isFinite(lon) &&
    Number.isFinite(lat) &&
    lon >= -180 &&
    lon <= 180 &&
    lat >= -90 &&
    lat <= 90
  );
}

/**
 * Calls `visite` with each usable position of a geometry's `coordinates` (depth 0), in order, and
 * gives how many it visited. Positions nested deeper than 8 levels are not read, and nothing more
 * is read once more than 300,000 have been visited, so one geometry gives at most 300,001. The
 * walk stops early once `visite` returns true.
 */
function parcourirPositions(
  valeur: unknown,
  visite: (lon: number, lat: number) => boolean | void,
  profondeur = 0,
  vues = 0,
): number | 'fin' {
  if (!Array.isArray(valeur) || profondeur > PROFONDEUR_MAX || vues > MAX_POSITIONS) return vues;
  if (typeof valeur[0] === 'number' && typeof valeur[1] === 'number') {
    if (!estPositionUtilisable(valeur)) return vues;
    return visite(valeur[0], valeur[1]) === true ? 'fin' : vues + 1;
  }
  let total = vues;
  for (const membre of valeur) {
    const suite = parcourirPositions(membre, visite, profondeur + 1, total);
    if (suite === 'fin') return suite;
    total = suite;
  }
  return total;
}

/**
 * Appends the usable positions of a geometry's `coordinates` (depth 0) to `liste`. Positions
 * nested deeper than 8 levels are not read, and nothing more is read once the list holds more
 * than 300,000 positions, so one geometry gives at most 300,001.
 */
export function collecterPositions(valeur: unknown, liste: Position[], profondeur = 0): void {
  parcourirPositions(valeur, (lon, lat) => void liste.push([lon, lat]), profondeur, liste.length);
}

const coordonneesLues = (geometrie: unknown) =>
  champ(geometrie, 'type') === 'GeometryCollection' ? undefined : champ(geometrie, 'coordinates');

/** The usable positions of one geometry; a collection or a geometry without coordinates has none. */
export function positionsGeometrie(geometrie: unknown): Position[] {
  const positions: Position[] = [];
  collecterPositions(coordonneesLues(geometrie), positions);
  return positions;
}

// A pack of 30,000 features is walked whole at its import and for its bounds: these two walks
// build no list of positions.
const aUnePosition = (geometrie: unknown) => parcourirPositions(coordonneesLues(geometrie), () => true) === 'fin';

/** The bounding box of the usable positions of the features' geometries, or null when there is none. */
export function bornesEntites(listes: readonly (readonly unknown[])[]): Bornes | null {
  let bornes: Bornes | null = null;
  const etendre = (lon: number, lat: number) => {
    if (bornes === null) bornes = [lon, lat, lon, lat];
    else {
      if (lon < bornes[0]) bornes[0] = lon;
      if (lat < bornes[1]) bornes[1] = lat;
      if (lon > bornes[2]) bornes[2] = lon;
      if (lat > bornes[3]) bornes[3] = lat;
    }
  };
  for (const entites of listes) {
    for (const entite of entites) parcourirPositions(coordonneesLues(champ(entite, 'geometry')), etendre);
  }
  return bornes;
}

function estRetenue(candidate: unknown): candidate is EntiteGeoJson {
  if (!estEnregistrement(candidate) || candidate.type !== 'Feature') return false;
  const geometrie = candidate.geometry;
  if (geometrie === undefined || geometrie === null) return false;
  const type = champ(geometrie, 'type');
  return typeof type === 'string' && TYPES_RETENUS.has(type) && aUnePosition(geometrie);
}

/** The features an imported document keeps, in file order, or the reason it is refused. */
export function lirePackGeoJson(valeur: unknown): Result<EntiteGeoJson[]> {
  if (typeof valeur !== 'object' || valeur === null) return { ok: false, error: 'GeoJSON invalide.' };
  const type = champ(valeur, 'type');
  const candidates = type === 'FeatureCollection' ? champ(valeur, 'features') : type === 'Feature' ? [valeur] : null;
  if (!Array.isArray(candidates) || candidates.length > MAX_ENTITES_PACK) {
    return { ok: false, error: 'Importer une FeatureCollection GeoJSON de 30 000 objets maximum.' };
  }
  const retenues = candidates.filter(estRetenue);
  if (retenues.length === 0) return { ok: false, error: 'Aucun objet géographique valide dans ce fichier.' };
  return { ok: true, value: retenues };
}
