import { champ } from '../data/champs';
import { POINT, TRAITS, type StyleCouche } from './traits';
import { partiesGeometrie, pointsPartie } from './couches.rules';
import { positionsGeometrie } from './geojson.rules';
import { projeter, type Cadre } from './vue.rules';

/** A layer as the image draws it: its features and their style. */
export interface CoucheImage {
  features: readonly unknown[];
  style: StyleCouche;
}

/** A rectangle of a drawing, in view units of its reference frame. */
export interface Region {
  x: number;
  y: number;
  largeur: number;
  hauteur: number;
}

/** Where an image's drawing stands: the next layer, and the next feature of it. */
export interface Curseur {
  couche: number;
  entite: number;
}

// The paths of a layer's features in the reference frames of its last two drawings: the images
// of one drawing at several scales, and the two boxes' drawings, build each path once.
const cheminsGardes = new WeakMap<readonly unknown[], { reference: Cadre; chemins: (Path2D | undefined)[] }[]>();

function cheminsDans(features: readonly unknown[], reference: Cadre): (Path2D | undefined)[] {
  const gardes = cheminsGardes.get(features) ?? [];
  let garde = gardes.find((g) => g.reference === reference);
  if (!garde) {
    garde = { reference, chemins: [] };
    cheminsGardes.set(features, [garde, ...gardes.slice(0, 1)]);
  }
  return garde.chemins;
}

// Each feature's bounds in degrees, [west, south, east, north] from index 4 × i, over every pair
// of finite numbers its geometry holds (so over every point it draws), read the first time an
// image needs them; NaN before that, and Infinity for a feature with no such pair.
const bornesGardees = new WeakMap<readonly unknown[], Float64Array>();
const PROFONDEUR_BORNES = 9;

function etendreBornes(valeur: unknown, bornes: Float64Array, rang: number, profondeur: number): void {
  if (!Array.isArray(valeur) || profondeur > PROFONDEUR_BORNES) return;
  const [lon, lat] = valeur as unknown[];
  if (typeof lon === 'number' && typeof lat === 'number') {
    if (!Number.isFinite(lon) || !Number.isFinite(lat)) return;
    bornes[rang] = Math.min(bornes[rang], lon);
    bornes[rang + 1] = Math.min(bornes[rang + 1], lat);
    bornes[rang + 2] = Math.max(bornes[rang + 2], lon);
    bornes[rang + 3] = Math.max(bornes[rang + 3], lat);
    return;
  }
  for (const membre of valeur) etendreBornes(membre, bornes, rang, profondeur + 1);
}

function bornesDe(features: readonly unknown[], entite: number): Float64Array {
  let bornes = bornesGardees.get(features);
  if (!bornes) {
    bornes = new Float64Array(4 * features.length).fill(Number.NaN);
    bornesGardees.set(features, bornes);
  }
  const rang = 4 * entite;
  if (Number.isNaN(bornes[rang])) {
    bornes.set([Infinity, Infinity, -Infinity, -Infinity], rang);
    etendreBornes(champ(champ(features[entite], 'geometry'), 'coordinates'), bornes, rang, 0);
  }
  return bornes;
}

/** Whether a feature can paint a pixel of the region: its bounds, widened by `marge` view units, meet it. */
function touche(features: readonly unknown[], entite: number, reference: Cadre, region: Region, marge: number) {
  const bornes = bornesDe(features, entite);
  const rang = 4 * entite;
  if (!(bornes[rang] <= bornes[rang + 2])) return false;
  const [x1, y1] = projeter(reference, [bornes[rang], bornes[rang + 3]]);
  const [x2, y2] = projeter(reference, [bornes[rang + 2], bornes[rang + 1]]);
  return (
    x2 + marge >= region.x &&
    x1 - marge <= region.x + region.largeur &&
    y2 + marge >= region.y &&
    y1 - marge <= region.y + region.hauteur
  );
}

// How many half widths a stroke's corner reaches at most from its point: the SVG default.
const MITRE_SVG = 4;

/** The path of a line or polygon geometry, the same as its SVG path data; built point by point, which is far quicker than reading that text. */
function tracer(geometrie: unknown, projection: (position: [number, number]) => [number, number]): Path2D {
  const chemin = new Path2D();
  for (const { liste, fermee } of partiesGeometrie(geometrie)) {
    const points = pointsPartie(liste, projection);
    points.forEach(([x, y], rang) => (rang === 0 ? chemin.moveTo(x, y) : chemin.lineTo(x, y)));
    if (fermee && points.length > 0) chemin.closePath();
  }
  return chemin;
}

/**
 * Reads the bounds of the layers' features and builds the paths of their lines and polygons in the
 * reference frame, as a first image in that frame would, from the cursor on and for as long as
 * `continuer` allows; gives the cursor to go on from, or null once every feature is ready.
 */
export function preparer(
  couches: readonly CoucheImage[],
  reference: Cadre,
  curseur: Curseur,
  continuer: () => boolean,
): Curseur | null {
  const projection = (position: [number, number]) => projeter(reference, position);
  let { couche, entite } = curseur;
  for (; couche < couches.length; couche += 1, entite = 0) {
    const { features } = couches[couche];
    const chemins = cheminsDans(features, reference);
    for (; entite < features.length; entite += 1) {
      if (!continuer()) return { couche, entite };
      bornesDe(features, entite);
      const geometrie = champ(features[entite], 'geometry');
      const type = champ(geometrie, 'type');
      if (geometrie === undefined || geometrie === null || type === 'Point' || type === 'MultiPoint') continue;
      chemins[entite] ??= tracer(geometrie, projection);
    }
  }
  return null;
}

/**
 * Paints the layers' features, in their order, into a 2D context whose transform maps the view
 * units of the reference frame to its pixels, the same shapes and colours as the SVG drawing, from
 * the cursor on and for as long as `continuer` allows; gives the cursor to go on from, or null once
 * every feature is painted. The image is for a drawing shown at `echelle` times its size, one unit
 * of which spans `pixelsParUnite` screen pixels: its points keep their size in view units, and its
 * strokes their width in screen pixels, as a drawing made at that scale has them. Given the
 * `region` the image covers, features that paint nothing there are passed over.
 */
export function peindre(
  contexte: CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D,
  couches: readonly CoucheImage[],
  reference: Cadre,
  { pixelsParUnite, echelle, region }: { pixelsParUnite: number; echelle: number; region?: Region },
  curseur: Curseur,
  continuer: () => boolean,
): Curseur | null {
  const projection = (position: [number, number]) => projeter(reference, position);
  // Corners are mitred as far as the SVG drawing mitres them (the canvas would go on to 10 half
  // widths, and a wide stroke over many short segments takes longer to paint).
  contexte.miterLimit = MITRE_SVG;
  // How far a point or a stroke reaches beyond its feature's bounds: a point's radius, or a mitred
  // corner of the widest stroke, with a pixel of smoothing.
  const marge = POINT.r / echelle + ((MITRE_SVG * TRAITS.admin.strokeWidth) / 2 + 1) / pixelsParUnite;
  let { couche, entite } = curseur;
  for (; couche < couches.length; couche += 1, entite = 0) {
    const { features, style } = couches[couche];
    const chemins = cheminsDans(features, reference);
    for (; entite < features.length; entite += 1) {
      if (!continuer()) return { couche, entite };
      if (region && !touche(features, entite, reference, region, marge)) continue;
      const geometrie = champ(features[entite], 'geometry');
      if (geometrie === undefined || geometrie === null) continue;
      const type = champ(geometrie, 'type');
      if (type === 'Point' || type === 'MultiPoint') {
        contexte.fillStyle = POINT.fill;
        for (const position of positionsGeometrie(geometrie)) {
          const [x, y] = projection(position);
          contexte.beginPath();
          contexte.arc(x, y, POINT.r / echelle, 0, 2 * Math.PI);
          contexte.fill();
        }
        continue;
      }
      const trait = type === 'Polygon' || type === 'MultiPolygon' ? TRAITS[style] : TRAITS.ligne;
      const chemin = (chemins[entite] ??= tracer(geometrie, projection));
      if (trait.fill !== 'none') {
        contexte.globalAlpha = trait.fillOpacity ?? 1;
        contexte.fillStyle = trait.fill;
        contexte.fill(chemin, 'evenodd');
        contexte.globalAlpha = 1;
      }
      contexte.strokeStyle = trait.stroke;
      contexte.lineWidth = trait.strokeWidth / pixelsParUnite;
      contexte.stroke(chemin);
    }
  }
  return null;
}
