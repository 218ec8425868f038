// Parcel contours: reading an imported outline, the area it encloses, and the usable pairs of a
// stored ring. Pure functions of parsed values.
import { champ } from '../data/champs';
import { formatNombre } from '../data/nombres';
import type { Result } from '../data/resultat';
import type { ContourParcelle } from '../data/types';
import { estEnregistrement } from '../data/vue';
import { estPositionUtilisable, type Position } from './geojson.rules';

export const CODE_CORRIGE = 'PAR-0002';
export const MAX_OCTETS_CONTOUR = 100_000;
const RAYON_TERRE_M = 6_378_137;

/** What the map reads as a contour: a record with a text `code` and a list `ring`. */
export type ContourLu = Omit<ContourParcelle, 'ring' | 'name'> & { name: unknown; ring: unknown[] };

export function estContour(element: unknown): element is ContourLu {
  return estEnregistrement(element) && typeof element.code === 'string' && Array.isArray(element.ring);
}

/**
 * The members of a stored ring that are pairs of finite numbers, as [longitude, latitude]. A ring
 * restored from elsewhere may hold anything: the other members are skipped wherever a contour is
 * drawn, framed or measured, and stay in the register as stored.
 */
export function pairesAnneau(ring: readonly unknown[]): Position[] {
  const paires: Position[] = [];
  for (const membre of ring) {
    if (!Array.isArray(membre)) continue;
    const [lon, lat] = membre;
    if (typeof lon === 'number' && typeof lat === 'number' && Number.isFinite(lon) && Number.isFinite(lat)) {
      paires.push([lon, lat]);
    }
  }
  return paires;
}

/** The area enclosed by a closed ring of [longitude, latitude] degrees, in hectares (plane at the mean latitude). */
export function superficiePolygoneHa(ring: readonly Position[]): number {
  if (ring.length === 0) return 0;
  const latMoyenne = ((ring.reduce((somme, [, lat]) => somme + lat, 0) / ring.length) * Math.PI) / 180;
  const x = (lon: number) => ((lon * Math.PI) / 180) * RAYON_TERRE_M * Math.cos(latMoyenne);
  const y = (lat: number) => ((lat * Math.PI) / 180) * RAYON_TERRE_M;
  let somme = 0;
  for (let i = 0; i < ring.length - 1; i += 1) {
    somme += x(ring[i][0]) * y(ring[i + 1][1]) - x(ring[i + 1][0]) * y(ring[i][1]);
  }
  return Math.abs(somme) / 2 / 10_000;
}

/** An area in hectares in the "fr-FR" format, with at most four decimals. */
export function formatSuperficieHa(hectares: number): string {
  return formatNombre(hectares, { decimales: 4 });
}

/** The contour of an imported document, or the first check it fails. */
export function lireContourParcelle(valeur: unknown): Result<ContourParcelle> {
  const refus = (error: string): Result<ContourParcelle> => ({ ok: false, error });
  if (typeof valeur !== 'object' || valeur === null) return refus('GeoJSON invalide.');
  const features = champ(valeur, 'features');
  if (champ(valeur, 'type') !== 'FeatureCollection' || !Array.isArray(features) || features.length !== 1) {
    return refus('Un seul polygone GeoJSON est attendu.');
  }
  const [feature] = features;
  const geometrie = champ(feature, 'geometry');
  if (geometrie === undefined || geometrie === null || champ(geometrie, 'type') !== 'Polygon') {
    return refus('Le fichier doit contenir un polygone.');
  }
  const coordonnees = champ(geometrie, 'coordinates');
  if (!Array.isArray(coordonnees) || coordonnees.length !== 1 || !Array.isArray(coordonnees[0])) {
    return refus('Polygone simple requis.');
  }
  const anneau: unknown[] = coordonnees[0];
  if (
    anneau.length < 4 ||
    anneau.length > 201 ||
    !anneau.every((position) => Array.isArray(position) && estPositionUtilisable(position))
  ) {
    return refus('Coordonnées invalides.');
  }
  const ring = (anneau as number[][]).map(([lon, lat]): Position => [lon, lat]);
  const [premier, dernier] = [ring[0], ring[ring.length - 1]];
  if (premier[0] !== dernier[0] || premier[1] !== dernier[1]) return refus('Le polygone doit être fermé.');
  if (superficiePolygoneHa(ring) === 0) return refus('Superficie nulle.');
  const proprietes = champ(feature, 'properties');
  if (champ(proprietes, 'parcelCode') !== CODE_CORRIGE) {
    return refus('Ce correctif accepte uniquement le contour PAR-0002.');
  }
  const nom = champ(proprietes, 'name');
  return {
    ok: true,
    value: {
      code: CODE_CORRIGE,
      name: nom ? String(nom) : 'Gidan Ieda',
      ring,
      source: 'KML Google Earth converti en GeoJSON',
    },
  };
}

/** The stored list with `contour` in place of any contour of its code, at the end; other elements stay where they are. */
export function avecContour(stockes: readonly unknown[], contour: ContourParcelle): unknown[] {
  return [...sansContour(stockes, contour.code), contour];
}

/** The stored list without the contours of `code`; other elements stay where they are. */
export function sansContour(stockes: readonly unknown[], code: string): unknown[] {
  return stockes.filter((element) => !(estContour(element) && element.code === code));
}
