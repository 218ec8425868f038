import { memo, useMemo } from 'react';
import { champ } from '../data/champs';
import { positionsGeometrie } from './geojson.rules';
import { cheminSvg } from './couches.rules';
import { projeter, type Cadre } from './vue.rules';

export type StyleCouche = 'base' | 'admin';

interface Props extends Cadre {
  features: readonly unknown[];
  style?: StyleCouche;
}

const TRAITS = {
  base: { fill: '#dce9da', fillOpacity: 1, stroke: '#8aaa91', strokeWidth: 1 },
  admin: { fill: '#e6b96a', fillOpacity: 0.12, stroke: '#bc7726', strokeWidth: 2 },
};

interface DessinProps {
  features: readonly unknown[];
  style: StyleCouche;
  reference: Cadre;
}

/**
 * The features drawn in a reference frame that a pan does not change: the pan moves the whole
 * group instead, so a drag over a large pack rewrites one attribute, not every path.
 */
const Dessin = memo(function Dessin({ features, style, reference }: DessinProps) {
  const projection = (position: [number, number]) => projeter(reference, position);
  return features.map((entite, index) => {
    const geometrie = champ(entite, 'geometry');
    if (geometrie === undefined || geometrie === null) return null;
    const type = champ(geometrie, 'type');
    if (type === 'Point' || type === 'MultiPoint') {
      return (
        <g key={index}>
          {positionsGeometrie(geometrie).map((position, rang) => {
            const [x, y] = projection(position);
            return <circle key={rang} cx={x} cy={y} r={2.4} fill="#516b75" />;
          })}
        </g>
      );
    }
    const polygone = type === 'Polygon' || type === 'MultiPolygon';
    const trait = polygone
      ? TRAITS[style]
      : { fill: 'none', fillOpacity: undefined, stroke: '#9a8765', strokeWidth: 1.6 };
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

// The reference centre moves in steps of eight half-ranges: a drag redraws the paths only after
// several view widths, and the path coordinates stay small enough to be drawn exactly.
const PAS_REFERENCE = 8;
const arrondi = (valeur: number, pas: number) => Math.round(valeur / pas) * pas;

/** A list of GeoJSON features drawn in the map's frame. */
export function CoucheGeoJson({ features, centerLat, centerLon, rangeLat, rangeLon, style = 'base' }: Props) {
  const refLat = arrondi(centerLat, rangeLat * PAS_REFERENCE);
  const refLon = arrondi(centerLon, rangeLon * PAS_REFERENCE);
  const reference = useMemo(
    () => ({ centerLat: refLat, centerLon: refLon, rangeLat, rangeLon }),
    [refLat, refLon, rangeLat, rangeLon],
  );
  const dx = ((refLon - centerLon) / rangeLon) * 360;
  const dy = ((centerLat - refLat) / rangeLat) * 165;
  return (
    <g role="group" aria-label="Fond géographique importé" transform={`translate(${dx} ${dy})`}>
      <Dessin features={features} style={style} reference={reference} />
    </g>
  );
}
