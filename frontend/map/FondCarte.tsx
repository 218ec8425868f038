import { memo, useMemo, type ReactNode } from 'react';
import { CoucheGeoJson } from './CoucheGeoJson';
import type { EntitesParFamille, Interrupteurs, PackVisible } from './couches.rules';
import { HAUTEUR_VUE, LARGEUR_VUE, type Cadre } from './vue.rules';

/** A visible pack with its features sorted into the three layers it is drawn in. */
export interface PackDessine extends PackVisible {
  familles: EntitesParFamille;
}

interface Props {
  packs: readonly PackDessine[];
  interrupteurs: Interrupteurs;
  cadre: Cadre;
}

// The base map is drawn about a reference centre that moves in steps of eight half-ranges, in its
// own compositing layer under the map: a pan slides that layer, already painted, instead of
// redrawing a pack of thousands of features on every pointer move. Zoom and framing redraw it.
const PAS_REFERENCE = 8;
const arrondi = (valeur: number, pas: number) => Math.round(valeur / pas) * pas;

// The layer's box holds every shape a pan can bring into view: the reference centre lies at most
// four half-ranges (two view widths or heights) from the view's centre, so the box spans two views
// on each side of the view. Shapes outside the box are cut; a box that drew them beyond its edges
// would be split from its layer, and every frame of a drag would then rebuild all of its shapes.
const MARGE_VUES = 2;
const VUES = 2 * MARGE_VUES + 1;
const BOITE = `${-MARGE_VUES * LARGEUR_VUE} ${-MARGE_VUES * HAUTEUR_VUE} ${VUES * LARGEUR_VUE} ${VUES * HAUTEUR_VUE}`;
// Its place within the clip box, which is the drawing area: x 12 to 888 and y 12 to 418 of the view.
const [CLIP_X, CLIP_Y, CLIP_LARGEUR, CLIP_HAUTEUR] = [12, 12, 876, 406];
const pourcent = (valeur: number, total: number) => `${(valeur / total) * 100}%`;
const PLACE = {
  left: pourcent(-CLIP_X - MARGE_VUES * LARGEUR_VUE, CLIP_LARGEUR),
  top: pourcent(-CLIP_Y - MARGE_VUES * HAUTEUR_VUE, CLIP_HAUTEUR),
  width: pourcent(VUES * LARGEUR_VUE, CLIP_LARGEUR),
  height: pourcent(VUES * HAUTEUR_VUE, CLIP_HAUTEUR),
};

const Dessin = memo(function Dessin({
  packs,
  interrupteurs: i,
  reference,
}: Omit<Props, 'cadre'> & { reference: Cadre }) {
  const couche = (features: readonly unknown[], style: 'base' | 'admin' = 'base'): ReactNode => (
    <CoucheGeoJson features={features} style={style} {...reference} />
  );
  return packs.map((pack, rang) => (
    <g key={pack.id}>
      {i.afficherLimites &&
        (pack.level !== 2 || i.afficherDepartements) &&
        couche(pack.familles.polygones, rang === 0 ? 'base' : 'admin')}
      {i.afficherRoutes && couche(pack.familles.lignes)}
      {i.afficherVillages && couche(pack.familles.points)}
    </g>
  ));
});

/** The active pack and the overlays, clipped to the drawing area of the map. */
export function FondCarte({ packs, interrupteurs, cadre }: Props) {
  const { centerLat, centerLon, rangeLat, rangeLon } = cadre;
  const refLat = arrondi(centerLat, rangeLat * PAS_REFERENCE);
  const refLon = arrondi(centerLon, rangeLon * PAS_REFERENCE);
  const reference = useMemo(
    () => ({ centerLat: refLat, centerLon: refLon, rangeLat, rangeLon }),
    [refLat, refLon, rangeLat, rangeLon],
  );
  const dx = ((refLon - centerLon) / rangeLon) * 360;
  const dy = ((centerLat - refLat) / rangeLat) * 165;
  return (
    <div className="sigFondCadre">
      <div
        className="sigFond"
        style={{
          ...PLACE,
          transform: `translate(${pourcent(dx, VUES * LARGEUR_VUE)}, ${pourcent(dy, VUES * HAUTEUR_VUE)})`,
        }}
      >
        <svg viewBox={BOITE}>
          <Dessin packs={packs} interrupteurs={interrupteurs} reference={reference} />
        </svg>
      </div>
    </div>
  );
}
