import { memo } from 'react';
import { champ } from '../data/champs';
import { positionsGeometrie } from './geojson.rules';
import { cheminSvg } from './couches.rules';
import { POINT, TRAITS, type StyleCouche } from './traits';
import { projeter, type Cadre } from './vue.rules';

/** A drawing of the same features that a new one is made over. */
export interface Dessous {
  cadre: Cadre;
  morceaux: number;
}

interface Props extends Cadre {
  features: readonly unknown[];
  style?: StyleCouche;
  /** How many pieces of `TAILLE_MORCEAU` features to draw, from the first; all when not given. */
  morceaux?: number;
  /** The pieces of this drawing past `morceaux` stay drawn in its frame until they are drawn again. */
  dessous?: Dessous;
}

/** The features of a layer are drawn in pieces of this many, so that a large layer can be drawn over several frames. */
export const TAILLE_MORCEAU = 100;

export const nombreMorceaux = (features: readonly unknown[]) => Math.ceil(features.length / TAILLE_MORCEAU);

interface PropsMorceau extends Cadre {
  features: readonly unknown[];
  style: StyleCouche;
  debut: number;
}

// One piece is drawn once for a frame: drawing more pieces leaves those already drawn untouched.
const Morceau = memo(function Morceau({ features, style, debut, ...cadre }: PropsMorceau) {
  const projection = (position: [number, number]) => projeter(cadre, position);
  return features.slice(debut, debut + TAILLE_MORCEAU).map((entite, rang) => {
    const index = debut + rang;
    const geometrie = champ(entite, 'geometry');
    if (geometrie === undefined || geometrie === null) return null;
    const type = champ(geometrie, 'type');
    if (type === 'Point' || type === 'MultiPoint') {
      return positionsGeometrie(geometrie).map((position, n) => {
        const [x, y] = projection(position);
        return <circle key={`${index}.${n}`} cx={x} cy={y} r={POINT.r} fill={POINT.fill} />;
      });
    }
    const trait = type === 'Polygon' || type === 'MultiPolygon' ? TRAITS[style] : TRAITS.ligne;
    return (
      <path
        key={index}
        d={cheminSvg(geometrie, projection).join(' ')}
        fillRule="evenodd"
        fill={trait.fill}
        fillOpacity={trait.fillOpacity}
        stroke={trait.stroke}
        strokeWidth={trait.strokeWidth}
        vectorEffect="non-scaling-stroke"
      />
    );
  });
});

/**
 * A list of GeoJSON features drawn in the given frame; redrawn only when the features or the frame
 * change. Drawn over another drawing of them, a piece takes the place of the same piece of that
 * drawing: its shapes are changed where they stand rather than made anew.
 */
export const CoucheGeoJson = memo(function CoucheGeoJson({
  features,
  style = 'base',
  morceaux,
  dessous,
  ...cadre
}: Props) {
  const nombre = Math.min(morceaux ?? Infinity, nombreMorceaux(features));
  const tous = Math.max(nombre, dessous ? Math.min(dessous.morceaux, nombreMorceaux(features)) : 0);
  return (
    <g role="group" aria-label="Fond géographique importé">
      {Array.from({ length: tous }, (_, n) => (
        <Morceau
          key={n}
          features={features}
          style={style}
          debut={n * TAILLE_MORCEAU}
          {...(n < nombre || !dessous ? cadre : dessous.cadre)}
        />
      ))}
    </g>
  );
});
