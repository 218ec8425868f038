// The map view's geometry and what it shows of the parcels: GPS points, the frame, the linear
// projection, zoom and pan, localities and their search. No React, storage or DOM.
import { champ } from '../data/champs';
import { enNombre, formatNombre } from '../data/nombres';
import type { Parcelle } from '../data/types';
import { enTexte } from '../data/vue';
import type { Bornes, Position } from './geojson.rules';

export const LARGEUR_VUE = 900;
export const HAUTEUR_VUE = 430;
const CENTRE_X = 450;
const CENTRE_Y = 215;
/** View units spanned by one half-range: longitude across, latitude down. */
const DEMI_X = 360;
const DEMI_Y = 165;
export const ZOOM_MIN = 0.75;
export const ZOOM_MAX = 64;

export interface PointParcelle {
  parcelle: Parcelle;
  lat: number;
  lon: number;
}

function coordonnee(valeur: unknown, borne: number): number | null {
  if (typeof valeur !== 'string' || valeur.trim() === '') return null;
  const nombre = Number(valeur);
  return Number.isFinite(nombre) && nombre >= -borne && nombre <= borne ? nombre : null;
}

/** The parcel's GPS point, or null when either text is blank, not a number or out of range. */
export function pointGpsParcelle(parcelle: Parcelle): PointParcelle | null {
  const lat = coordonnee(parcelle.latitude, 90);
  const lon = coordonnee(parcelle.longitude, 180);
  return lat === null || lon === null ? null : { parcelle, lat, lon };
}

export function pointsDesParcelles(parcelles: readonly Parcelle[]): PointParcelle[] {
  return parcelles.flatMap((parcelle) => pointGpsParcelle(parcelle) ?? []);
}

export interface CompteursCarte {
  parcelles: number;
  geolocalisees: number;
  sansGps: number;
  superficie: string;
}

export function compteursCarte(parcelles: readonly Parcelle[], points: readonly PointParcelle[]): CompteursCarte {
  const superficie = points.reduce((somme, point) => somme + enNombre(point.parcelle.superficie), 0);
  return {
    parcelles: parcelles.length,
    geolocalisees: points.length,
    sansGps: parcelles.length - points.length,
    superficie: `${formatNombre(superficie)} ha`,
  };
}

export interface FocusContour {
  lat: number;
  lon: number;
  radius: number;
}

export type ModeVue = 'fond' | 'parcelles';

/** What decides the framing; zoom and pan are applied on top of it. */
export interface EtatCadrage {
  points: readonly PointParcelle[];
  /** The pack store's `combinedBounds`. */
  bornes: Bornes | null;
  modeVue: ModeVue;
  pointFocus: { lat: number; lon: number } | null;
  focusContour: FocusContour | null;
}

/** The framing at zoom 1 without pan: its centre and its half-ranges in degrees. */
export interface Cadrage {
  cLat: number;
  cLon: number;
  rangeLat: number;
  rangeLon: number;
  /** The pack frame (rule c) applies. */
  fond: boolean;
}

export interface Decalage {
  lat: number;
  lon: number;
}

export interface EtatVue {
  zoom: number;
  decalage: Decalage;
}

export const VUE_INITIALE: EtatVue = { zoom: 1, decalage: { lat: 0, lon: 0 } };

/** The four numbers every layer is drawn from. */
export interface Cadre {
  centerLat: number;
  centerLon: number;
  rangeLat: number;
  rangeLon: number;
}

export const memeCadre = (a: Cadre, b: Cadre) =>
  a.centerLat === b.centerLat && a.centerLon === b.centerLon && a.rangeLat === b.rangeLat && a.rangeLon === b.rangeLon;

function moyenne(valeurs: readonly number[]): number {
  return valeurs.reduce((somme, v) => somme + v, 0) / valeurs.length;
}

function demiEtendue(valeurs: readonly number[], centre: number): number {
  const ecart = valeurs.reduce((max, v) => Math.max(max, Math.abs(v - centre)), 0);
  return Math.max(0.02, ecart * 2.5);
}

/** Rules a to d: a framed contour, a framed locality, the packs, or the parcels. */
export function cadrage({ points, bornes, modeVue, pointFocus, focusContour }: EtatCadrage): Cadrage {
  if (focusContour) {
    const { lat, lon, radius } = focusContour;
    return { cLat: lat, cLon: lon, rangeLat: radius, rangeLon: radius, fond: false };
  }
  if (pointFocus) return { cLat: pointFocus.lat, cLon: pointFocus.lon, rangeLat: 0.075, rangeLon: 0.075, fond: false };
  if (modeVue === 'fond' && bornes) {
    const [minLon, minLat, maxLon, maxLat] = bornes;
    const hLat = Math.max(0.1, ((maxLat - minLat) / 2) * 1.12);
    const hLon = Math.max(0.1, ((maxLon - minLon) / 2) * 1.12);
    // One scale for both axes, so the packs keep their proportions in degrees.
    const echelle = Math.max(hLat / DEMI_Y, hLon / DEMI_X);
    return {
      cLat: (minLat + maxLat) / 2,
      cLon: (minLon + maxLon) / 2,
      rangeLat: echelle * DEMI_Y,
      rangeLon: echelle * DEMI_X,
      fond: true,
    };
  }
  if (points.length === 0) return { cLat: 0, cLon: 0, rangeLat: 0.1, rangeLon: 0.1, fond: false };
  const lats = points.map((p) => p.lat);
  const lons = points.map((p) => p.lon);
  const cLat = moyenne(lats);
  const cLon = moyenne(lons);
  const plusieurs = points.length >= 2;
  return {
    cLat,
    cLon,
    rangeLat: plusieurs ? demiEtendue(lats, cLat) : 0.1,
    rangeLon: plusieurs ? demiEtendue(lons, cLon) : 0.1,
    fond: false,
  };
}

export function cadre(base: Cadrage, { zoom, decalage }: EtatVue): Cadre {
  return {
    centerLat: base.cLat + decalage.lat,
    centerLon: base.cLon + decalage.lon,
    rangeLat: base.rangeLat / zoom,
    rangeLon: base.rangeLon / zoom,
  };
}

/** Degrees to view units, linearly on both axes: no cosine of the latitude, no Mercator stretch. */
export function projeter(c: Cadre, [lon, lat]: Position): [number, number] {
  return [
    CENTRE_X + ((lon - c.centerLon) / c.rangeLon) * DEMI_X,
    CENTRE_Y - ((lat - c.centerLat) / c.rangeLat) * DEMI_Y,
  ];
}

/**
 * The frame a base-map drawing is made in: the view's half-ranges about the view's centre rounded
 * to steps of `pas` half-ranges, so that a pan of less than half a step keeps the same drawing.
 */
export function cadreDeReference(c: Cadre, pas: number): Cadre {
  const arrondi = (valeur: number, etendue: number) => Math.round(valeur / (etendue * pas)) * etendue * pas;
  return {
    centerLat: arrondi(c.centerLat, c.rangeLat),
    centerLon: arrondi(c.centerLon, c.rangeLon),
    rangeLat: c.rangeLat,
    rangeLon: c.rangeLon,
  };
}

/** A drawing made in one frame shown in another: scaled about the view's centre, then shifted by (dx, dy) view units. */
export interface Placement {
  echelle: number;
  dx: number;
  dy: number;
}

/**
 * How a drawing made in frame `dessin` shows frame `c`, the projection being linear: a point
 * drawn at (x, y) belongs at (450 + dx + echelle × (x − 450), 215 + dy + echelle × (y − 215)).
 * Null when the two axes would scale differently (another framing), which no such move shows.
 */
export function placementDessin(dessin: Cadre, c: Cadre): Placement | null {
  const echelle = dessin.rangeLon / c.rangeLon;
  if (Math.abs(dessin.rangeLat / c.rangeLat / echelle - 1) > 1e-9) return null;
  return {
    echelle,
    dx: ((dessin.centerLon - c.centerLon) / c.rangeLon) * DEMI_X,
    dy: ((c.centerLat - dessin.centerLat) / c.rangeLat) * DEMI_Y,
  };
}

const borneZoom = (zoom: number) => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));

export function zoomerDe(vue: EtatVue, facteur: number): EtatVue {
  return { ...vue, zoom: borneZoom(vue.zoom * facteur) };
}

export interface Molette {
  deltaY: number;
  /** 0 pixels, 1 lines, 2 pages, as wheel events count. */
  deltaMode: number;
}

/** One wheel event at (px, py) in view units: the geographic point under the pointer stays under it. */
export function zoomMolette(
  vue: EtatVue,
  base: Cadrage,
  { deltaY, deltaMode }: Molette,
  px: number,
  py: number,
): EtatVue {
  const pixels = deltaMode === 1 ? deltaY * 16 : deltaMode === 2 ? deltaY * 160 : deltaY;
  const delta = Math.min(100, Math.max(-100, pixels));
  const zoom = borneZoom(vue.zoom * Math.exp(-0.0012 * delta));
  if (zoom === vue.zoom) return vue;
  const c = cadre(base, vue);
  const gLon = c.centerLon + ((px - CENTRE_X) / DEMI_X) * c.rangeLon;
  const gLat = c.centerLat - ((py - CENTRE_Y) / DEMI_Y) * c.rangeLat;
  const q = vue.zoom / zoom;
  return {
    zoom,
    decalage: {
      lon: gLon - ((px - CENTRE_X) / DEMI_X) * c.rangeLon * q - base.cLon,
      lat: gLat + ((py - CENTRE_Y) / DEMI_Y) * c.rangeLat * q - base.cLat,
    },
  };
}

/** Where a drag started: the pointer's client position and the pan at the press. */
export interface Glissement {
  x: number;
  y: number;
  lat: number;
  lon: number;
  pointerId: number;
}

/** The pan after the pointer moved to (clientX, clientY) over a box of the given size; null on an empty box. */
export function decalageGlisse(
  glissement: Glissement,
  c: Cadre,
  clientX: number,
  clientY: number,
  largeur: number,
  hauteur: number,
): Decalage | null {
  if (largeur === 0 || hauteur === 0) return null;
  const dx = ((clientX - glissement.x) / largeur) * LARGEUR_VUE;
  const dy = ((clientY - glissement.y) / hauteur) * HAUTEUR_VUE;
  return { lon: glissement.lon - (dx / DEMI_X) * c.rangeLon, lat: glissement.lat + (dy / DEMI_Y) * c.rangeLat };
}

/** The frame of one contour, from its usable pairs; null when it has none. */
export function focusDuContour(paires: readonly Position[]): FocusContour | null {
  if (paires.length === 0) return null;
  let [minLon, minLat] = paires[0];
  let [maxLon, maxLat] = paires[0];
  for (const [lon, lat] of paires) {
    minLon = Math.min(minLon, lon);
    maxLon = Math.max(maxLon, lon);
    minLat = Math.min(minLat, lat);
    maxLat = Math.max(maxLat, lat);
  }
  return {
    lat: (minLat + maxLat) / 2,
    lon: (minLon + maxLon) / 2,
    radius: Math.max(0.001, maxLat - minLat, maxLon - minLon) * 1.8,
  };
}

export interface Localite {
  id: number;
  name: string;
  lat: number;
  lon: number;
  kind: string;
}

/** The named places of the visible packs, numbered across all their features in order. */
export function localitesDesPacks(listes: readonly (readonly unknown[])[]): Localite[] {
  const localites: Localite[] = [];
  let numero = 0;
  for (const entites of listes) {
    for (const entite of entites) {
      const id = numero;
      numero += 1;
      const geometrie = champ(entite, 'geometry');
      const coordonnees = champ(geometrie, 'coordinates');
      const proprietes = champ(entite, 'properties');
      const name = champ(proprietes, 'name');
      const kind = champ(proprietes, 'place');
      if (champ(geometrie, 'type') !== 'Point' || !Array.isArray(coordonnees)) continue;
      if (typeof name !== 'string' || name.trim() === '' || typeof kind !== 'string') continue;
      const lon = Number(coordonnees[0]);
      const lat = Number(coordonnees[1]);
      if (Number.isFinite(lon) && Number.isFinite(lat)) localites.push({ id, name: name.trim(), lat, lon, kind });
    }
  }
  return localites;
}

const MAX_RESULTATS = 30;

/** The localities whose name holds the trimmed search text, case aside; at most 30. */
export function rechercherLocalites(localites: readonly Localite[], recherche: string): Localite[] {
  const texte = recherche.trim().toLowerCase();
  if (texte === '') return [];
  const resultats: Localite[] = [];
  for (const localite of localites) {
    if (localite.name.toLowerCase().includes(texte)) resultats.push(localite);
    if (resultats.length === MAX_RESULTATS) break;
  }
  return resultats;
}

/** Village, commune and region that are not empty, or "Localisation non précisée". */
export function lieuParcelle(parcelle: Parcelle): string {
  const lieux = [parcelle.village, parcelle.commune, parcelle.region].map(enTexte).filter((l) => l !== '');
  return lieux.length > 0 ? lieux.join(', ') : 'Localisation non précisée';
}
