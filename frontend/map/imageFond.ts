import { champ } from '../data/champs';
import { POINT, TRAITS, type StyleCouche } from './CoucheGeoJson';
import { cheminSvg } from './couches.rules';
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

/**
 * Paints the layers' features, in their order, into a 2D context whose transform maps the view
 * units of the reference frame to its pixels, the same shapes and colours as the SVG drawing, from
 * the cursor on and for as long as `continuer` allows; gives the cursor to go on from, or null once
 * every feature is painted. The image is for a drawing shown at `echelle` times its size, one unit
 * of which spans `pixelsParUnite` screen pixels: its points keep their size in view units, and its
 * strokes their width in screen pixels, as a drawing made at that scale has them.
 */
export function peindre(
  contexte: CanvasRenderingContext2D,
  couches: readonly CoucheImage[],
  reference: Cadre,
  { pixelsParUnite, echelle }: { pixelsParUnite: number; echelle: number },
  curseur: Curseur,
  continuer: () => boolean,
): Curseur | null {
  const projection = (position: [number, number]) => projeter(reference, position);
  let { couche, entite } = curseur;
  for (; couche < couches.length; couche += 1, entite = 0) {
    const { features, style } = couches[couche];
    const chemins = cheminsDans(features, reference);
    for (; entite < features.length; entite += 1) {
      if (!continuer()) return { couche, entite };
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
      const chemin = (chemins[entite] ??= new Path2D(cheminSvg(geometrie, projection).join(' ')));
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
