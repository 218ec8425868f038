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
// own layer under the map: a pan slides that layer, already painted, instead of redrawing a pack
// of thousands of features on every pointer move. Zoom and framing redraw it.
const PAS_REFERENCE = 8;
const arrondi = (valeur: number, pas: number) => Math.round(valeur / pas) * pas;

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
        style={{ transform: `translate(${(dx / LARGEUR_VUE) * 100}%, ${(dy / HAUTEUR_VUE) * 100}%)` }}
      >
        <svg viewBox={`0 0 ${LARGEUR_VUE} ${HAUTEUR_VUE}`} overflow="visible">
          <Dessin packs={packs} interrupteurs={interrupteurs} reference={reference} />
        </svg>
      </div>
    </div>
  );
}
