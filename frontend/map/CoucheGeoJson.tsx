import { memo } from 'react';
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
  ligne: { fill: 'none', fillOpacity: undefined, stroke: '#9a8765', strokeWidth: 1.6 },
};

/** A list of GeoJSON features drawn in the given frame; redrawn only when the features or the frame change. */
export const CoucheGeoJson = memo(function CoucheGeoJson({ features, style = 'base', ...cadre }: Props) {
  const projection = (position: [number, number]) => projeter(cadre, position);
  return (
    <g role="group" aria-label="Fond géographique importé">
      {features.map((entite, index) => {
        const geometrie = champ(entite, 'geometry');
        if (geometrie === undefined || geometrie === null) return null;
        const type = champ(geometrie, 'type');
        if (type === 'Point' || type === 'MultiPoint') {
          return positionsGeometrie(geometrie).map((position, rang) => {
            const [x, y] = projection(position);
            return <circle key={`${index}.${rang}`} cx={x} cy={y} r={2.4} fill="#516b75" />;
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
      })}
    </g>
  );
});
