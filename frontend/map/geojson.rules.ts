// Reading GeoJSON for the base-map packs: usable positions, bounding boxes and the features an
// imported document keeps. Pure functions of parsed values, which may hold anything.
import { champ } from '../data/champs';
import type { Result } from '../data/storage';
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
 * Appends the usable positions of a geometry's `coordinates` (depth 0) to `liste`. Positions
 * nested deeper than 8 levels are not read, and nothing more is read once the list holds more
 * than 300,000 positions, so one geometry gives at most 300,001.
 */
export function collecterPositions(valeur: unknown, liste: Position[], profondeur = 0): void {
  if (!Array.isArray(valeur) || profondeur > PROFONDEUR_MAX || liste.length > MAX_POSITIONS) return;
  if (typeof valeur[0] === 'number' && typeof valeur[1] === 'number') {
    if (estPositionUtilisable(valeur)) liste.push([valeur[0], valeur[1]]);
    return;
  }
  for (const membre of valeur) collecterPositions(membre, liste, profondeur + 1);
}

/** The usable positions of one geometry; a collection or a geometry without coordinates has none. */
export function positionsGeometrie(geometrie: unknown): Position[] {
  const positions: Position[] = [];
  if (champ(geometrie, 'type') !== 'GeometryCollection') collecterPositions(champ(geometrie, 'coordinates'), positions);
  return positions;
}

/** The bounding box of the usable positions of the features' geometries, or null when there is none. */
export function bornesEntites(listes: readonly (readonly unknown[])[]): Bornes | null {
  let bornes: Bornes | null = null;
  for (const entites of listes) {
    for (const entite of entites) {
      for (const [lon, lat] of positionsGeometrie(champ(entite, 'geometry'))) {
        if (bornes === null) bornes = [lon, lat, lon, lat];
        else {
          if (lon < bornes[0]) bornes[0] = lon;
          if (lat < bornes[1]) bornes[1] = lat;
          if (lon > bornes[2]) bornes[2] = lon;
          if (lat > bornes[3]) bornes[3] = lat;
        }
      }
    }
  }
  return bornes;
}

function estRetenue(candidate: unknown): candidate is EntiteGeoJson {
  if (!estEnregistrement(candidate) || candidate.type !== 'Feature') return false;
  const geometrie = candidate.geometry;
  if (geometrie === undefined || geometrie === null) return false;
  const type = champ(geometrie, 'type');
  return typeof type === 'string' && TYPES_RETENUS.has(type) && positionsGeometrie(geometrie).length > 0;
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
