// What the map draws from the packs: administrative levels, label places, path data, and which
// names survive the de-cluttering. Pure functions; projected places come in as view units.
import { champ } from '../data/champs';
import type { Position } from './geojson.rules';
import type { Cadre, Localite } from './vue.rules';

export type Niveau = 0 | 1 | 2;

const ADM2 = /(^|[-_\s])ADM2([-_.\s]|$)/i;
const ADM1 = /(^|[-_\s])ADM1([-_.\s]|$)/i;
const HUIT_REGIONS = /8[\s\S]REGIONS/i;

/** The administrative level a pack takes from its file name. */
export function niveauPack(nom: string): Niveau {
  if (ADM2.test(nom)) return 2;
  if (ADM1.test(nom) || HUIT_REGIONS.test(nom)) return 1;
  return 0;
}

export type Famille = 'polygones' | 'lignes' | 'points';

/** Which of the three layers of a pack draws a feature, by its geometry type. */
export function familleEntite(entite: unknown): Famille | null {
  switch (champ(champ(entite, 'geometry'), 'type')) {
    case 'Polygon':
    case 'MultiPolygon':
      return 'polygones';
    case 'LineString':
    case 'MultiLineString':
      return 'lignes';
    case 'Point':
    case 'MultiPoint':
      return 'points';
    default:
      return null;
  }
}

export type EntitesParFamille = Record<Famille, unknown[]>;

export function entitesParFamille(entites: readonly unknown[]): EntitesParFamille {
  const familles: EntitesParFamille = { polygones: [], lignes: [], points: [] };
  for (const entite of entites) {
    const famille = familleEntite(entite);
    if (famille) familles[famille].push(entite);
  }
  return familles;
}

export interface EtiquetteAdmin {
  name: string;
  lon: number;
  lat: number;
  level: 1 | 2;
}

/** The label of a polygon feature at the centre of its positions' box, or null. */
export function centreEtiquette(entite: unknown, level: 1 | 2): EtiquetteAdmin | null {
  const proprietes = champ(entite, 'properties');
  const nom = champ(proprietes, 'name');
  const name = nom === undefined || nom === null ? champ(proprietes, 'shapeName') : nom;
  if (typeof name !== 'string' || name.trim() === '') return null;
  let bornes: [number, number, number, number] | null = null;
  // Walked with a list rather than by recursion: a pack keeps its features whole, however deep.
  const aVisiter: unknown[] = [champ(champ(entite, 'geometry'), 'coordinates')];
  while (aVisiter.length > 0) {
    const valeur = aVisiter.pop();
    if (!Array.isArray(valeur)) continue;
    const [lon, lat] = valeur;
    if (typeof lon === 'number' && typeof lat === 'number') {
      if (!Number.isFinite(lon) || !Number.isFinite(lat)) continue;
      if (bornes === null) bornes = [lon, lat, lon, lat];
      else
        bornes = [
          Math.min(bornes[0], lon),
          Math.min(bornes[1], lat),
          Math.max(bornes[2], lon),
          Math.max(bornes[3], lat),
        ];
    } else {
      for (const membre of valeur) aVisiter.push(membre);
    }
  }
  if (bornes === null) return null;
  return { name, lon: (bornes[0] + bornes[2]) / 2, lat: (bornes[1] + bornes[3]) / 2, level };
}

export interface PackVisible {
  id: string;
  name: string;
  features: readonly unknown[];
  level: Niveau;
}

export function etiquettesAdmin(packs: readonly PackVisible[]): EtiquetteAdmin[] {
  const etiquettes: EtiquetteAdmin[] = [];
  for (const pack of packs) {
    if (pack.level === 0) continue;
    for (const entite of pack.features) {
      if (familleEntite(entite) !== 'polygones') continue;
      const etiquette = centreEtiquette(entite, pack.level);
      if (etiquette) etiquettes.push(etiquette);
    }
  }
  return etiquettes;
}

type Projection = (position: Position) => [number, number];

/**
 * The projected points of one part: its members that are arrays whose first two members are
 * numbers, in order; a coordinate too large for a number cannot be placed and is left out.
 */
export function pointsPartie(liste: unknown, projection: Projection): [number, number][] {
  if (!Array.isArray(liste)) return [];
  const points: [number, number][] = [];
  for (const membre of liste) {
    if (!Array.isArray(membre) || typeof membre[0] !== 'number' || typeof membre[1] !== 'number') continue;
    const point = projection([membre[0], membre[1]]);
    if (Number.isFinite(point[0]) && Number.isFinite(point[1])) points.push(point);
  }
  return points;
}

function partie(liste: unknown, fermee: boolean, projection: Projection): string {
  const points = pointsPartie(liste, projection);
  if (points.length === 0) return '';
  const d = points.map(([x, y], rang) => `${rang === 0 ? 'M' : 'L'}${x},${y}`).join(' ');
  return fermee ? `${d} Z` : d;
}

/** The parts of one line or polygon geometry: each list of positions, and whether it is closed. */
export function partiesGeometrie(geometrie: unknown): { liste: unknown; fermee: boolean }[] {
  const coordonnees = champ(geometrie, 'coordinates');
  if (!Array.isArray(coordonnees)) return [];
  switch (champ(geometrie, 'type')) {
    case 'LineString':
      return [{ liste: coordonnees, fermee: false }];
    case 'MultiLineString':
      return coordonnees.map((ligne) => ({ liste: ligne, fermee: false }));
    case 'Polygon':
      return coordonnees.map((anneau) => ({ liste: anneau, fermee: true }));
    case 'MultiPolygon':
      return coordonnees.flatMap((polygone) =>
        Array.isArray(polygone) ? polygone.map((anneau) => ({ liste: anneau, fermee: true })) : [],
      );
    default:
      return [];
  }
}

/** The path texts of one line or polygon geometry. */
export function cheminSvg(geometrie: unknown, projection: Projection): string[] {
  return partiesGeometrie(geometrie).map(({ liste, fermee }) => partie(liste, fermee, projection));
}

export interface Place {
  x: number;
  y: number;
}

/**
 * De-cluttering: candidate i is dropped when an earlier candidate j, kept or not, lies within
 * |xi − xj| < largeur(i) and |yi − yj| < hauteur; the first `plafond` left are kept. Earlier
 * candidates are looked up in a grid of cells as wide as the widest box, so each candidate is
 * compared only with its neighbours, and the walk ends once enough are kept. A map zoomed out over
 * thousands of places walks them all on every frame of a gesture: cells have number keys and the
 * loops make no closures.
 */
export function desencombrer<T extends Place>(
  candidats: readonly T[],
  largeur: (candidat: T) => number,
  largeurMax: number,
  hauteur: number,
  plafond: number,
): T[] {
  const cellules = new Map<number, T[]>();
  // Cell numbers within ±2^19 on each axis make distinct keys; places farther out share cells,
  // which only costs comparisons.
  const cle = (i: number, j: number) => (i & 0xfffff) * 0x200000 + (j & 0xfffff);
  const gardes: T[] = [];
  for (const candidat of candidats) {
    if (gardes.length === plafond) break;
    const l = largeur(candidat);
    const { x, y } = candidat;
    const cx = Math.floor(x / largeurMax);
    const cy = Math.floor(y / hauteur);
    let proche = false;
    for (let i = cx - 1; i <= cx + 1 && !proche; i += 1) {
      for (let j = cy - 1; j <= cy + 1 && !proche; j += 1) {
        const cellule = cellules.get(cle(i, j));
        if (cellule === undefined) continue;
        for (let k = 0; k < cellule.length; k += 1) {
          const autre = cellule[k];
          if (Math.abs(x - autre.x) < l && Math.abs(y - autre.y) < hauteur) {
            proche = true;
            break;
          }
        }
      }
    }
    if (!proche) gardes.push(candidat);
    const ici = cle(cx, cy);
    const cellule = cellules.get(ici);
    if (cellule) cellule.push(candidat);
    else cellules.set(ici, [candidat]);
  }
  return gardes;
}

/** The number of characters of a text, as a reader counts them: a pair of surrogates is one. */
function caracteres(texte: string): number {
  return /[\uD800-\uDFFF]/.test(texte) ? [...texte].length : texte.length;
}

export interface NomLocalite extends Place {
  localite: Localite;
}

/** The locality names drawn: near the view, de-cluttered by boxes that grow with the name, at most 90. */
export function nomsLocalites(localites: readonly Localite[], c: Cadre, projection: Projection): NomLocalite[] {
  const candidats: NomLocalite[] = [];
  for (const localite of localites) {
    if (Math.abs(localite.lon - c.centerLon) > c.rangeLon * 1.12) continue;
    if (Math.abs(localite.lat - c.centerLat) > c.rangeLat * 1.12) continue;
    const [x, y] = projection([localite.lon, localite.lat]);
    candidats.push({ localite, x, y });
  }
  const largeur = (nom: NomLocalite) => Math.max(48, Math.min(110, 5 * caracteres(nom.localite.name)));
  return desencombrer(candidats, largeur, 110, 19, 90);
}

/** The seven layer switches, in the order the layers panel shows them, with their labels. */
export const INTERRUPTEURS = [
  ['afficherLimites', 'Régions et limites'],
  ['afficherNomsRegions', 'Noms des régions'],
  ['afficherDepartements', 'Départements (ADM2)'],
  ['afficherNomsDepartements', 'Noms des départements (zoom)'],
  ['afficherRoutes', 'Routes'],
  ['afficherVillages', 'Villages'],
  ['afficherParcelles', 'Parcelles'],
] as const;

export type Interrupteurs = Record<(typeof INTERRUPTEURS)[number][0], boolean>;

export const TOUS_ALLUMES: Interrupteurs = {
  afficherLimites: true,
  afficherNomsRegions: true,
  afficherDepartements: true,
  afficherNomsDepartements: true,
  afficherRoutes: true,
  afficherVillages: true,
  afficherParcelles: true,
};

export type InterrupteursNoms = Pick<
  Interrupteurs,
  'afficherNomsRegions' | 'afficherDepartements' | 'afficherNomsDepartements'
>;

export interface NomAdmin extends Place {
  etiquette: EtiquetteAdmin;
}

export const ZOOM_DEPARTEMENTS = 3;

/** The administrative names drawn: switched on, strictly inside the view's half-ranges, de-cluttered, at most 85. */
export function nomsAdmin(
  etiquettes: readonly EtiquetteAdmin[],
  c: Cadre,
  zoom: number,
  interrupteurs: InterrupteursNoms,
  projection: Projection,
): NomAdmin[] {
  const regions = interrupteurs.afficherNomsRegions;
  const departements =
    interrupteurs.afficherDepartements && interrupteurs.afficherNomsDepartements && zoom >= ZOOM_DEPARTEMENTS;
  const candidats: NomAdmin[] = [];
  for (const etiquette of etiquettes) {
    if (!(etiquette.level === 1 ? regions : departements)) continue;
    if (Math.abs(etiquette.lon - c.centerLon) >= c.rangeLon) continue;
    if (Math.abs(etiquette.lat - c.centerLat) >= c.rangeLat) continue;
    const [x, y] = projection([etiquette.lon, etiquette.lat]);
    candidats.push({ etiquette, x, y });
  }
  return desencombrer(candidats, (nom) => (nom.etiquette.level === 2 ? 75 : 90), 90, 18, 85);
}

/** A marker's place: its projected point brought back within 24..876 across and 24..406 down. */
export function placeMarqueur([x, y]: [number, number]): Place {
  return { x: Math.min(876, Math.max(24, x)), y: Math.min(406, Math.max(24, y)) };
}
