// How the base map's shapes look, the same in its SVG drawing and in the images painted of it.

export type StyleCouche = 'base' | 'admin';

/** The fill and stroke of each kind of shape; strokes are in screen pixels, whatever the map's scale. */
export const TRAITS = {
  base: { fill: '#dce9da', fillOpacity: 1, stroke: '#8aaa91', strokeWidth: 1 },
  admin: { fill: '#e6b96a', fillOpacity: 0.12, stroke: '#bc7726', strokeWidth: 2 },
  ligne: { fill: 'none', fillOpacity: undefined, stroke: '#9a8765', strokeWidth: 1.6 },
};

/** A point's circle, in view units. */
export const POINT = { r: 2.4, fill: '#516b75' } as const;
