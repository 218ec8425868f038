import { memo, useMemo, useRef, useState } from 'react';
import { CoucheGeoJson, nombreMorceaux } from './CoucheGeoJson';
import type { EntitesParFamille, Interrupteurs, PackVisible } from './couches.rules';
import {
  fini,
  MARGE_VUES,
  pourcent,
  useDessinsFond,
  VUES,
  type Couche,
  type Dessin as DessinBoite,
  type Plan,
} from './useDessinsFond';
import { imageNette, SANS_IMAGES, useImageFond, type Images, type TravailImage } from './useImageFond';
import { HAUTEUR_VUE, LARGEUR_VUE, placementDessin, type Cadre } from './vue.rules';

export { REPOS_MS } from './useDessinsFond';

/** A visible pack with its features sorted into the three layers it is drawn in. */
export interface PackDessine extends PackVisible {
  familles: EntitesParFamille;
}

interface Props {
  packs: readonly PackDessine[];
  interrupteurs: Interrupteurs;
  cadre: Cadre;
}

// The layer's box, in view units: two views on each side of the view.
const BOITE = `${-MARGE_VUES * LARGEUR_VUE} ${-MARGE_VUES * HAUTEUR_VUE} ${VUES * LARGEUR_VUE} ${VUES * HAUTEUR_VUE}`;
// Its place within the clip box, which is the drawing area: x 12 to 888 and y 12 to 418 of the view.
const [CLIP_X, CLIP_Y, CLIP_LARGEUR, CLIP_HAUTEUR] = [12, 12, 876, 406];
const PLACE = {
  left: pourcent(-CLIP_X - MARGE_VUES * LARGEUR_VUE, CLIP_LARGEUR),
  top: pourcent(-CLIP_Y - MARGE_VUES * HAUTEUR_VUE, CLIP_HAUTEUR),
  width: pourcent(VUES * LARGEUR_VUE, CLIP_LARGEUR),
  height: pourcent(VUES * HAUTEUR_VUE, CLIP_HAUTEUR),
};

/** The layers drawn, pack by pack in drawing order, as the switches allow. */
function planDuFond(packs: readonly PackDessine[], i: Interrupteurs): Plan {
  return packs.map((pack, rang) => {
    const couches: Couche[] = [];
    if (i.afficherLimites && (pack.level !== 2 || i.afficherDepartements)) {
      couches.push({ famille: 'polygones', features: pack.familles.polygones, style: rang === 0 ? 'base' : 'admin' });
    }
    if (i.afficherRoutes) couches.push({ famille: 'lignes', features: pack.familles.lignes, style: 'base' });
    if (i.afficherVillages) couches.push({ famille: 'points', features: pack.familles.points, style: 'base' });
    return { id: pack.id, couches };
  });
}

/** The first `morceaux` pieces of the plan, in drawing order, over the pieces of the drawing beneath. */
const Dessin = memo(function Dessin({ plan, reference, morceaux, dessous }: DessinBoite) {
  let reste = morceaux;
  let resteDessous = dessous?.morceaux ?? 0;
  return plan.map((pack) => (
    <g key={pack.id}>
      {pack.couches.map((couche) => {
        const nombre = Math.min(reste, nombreMorceaux(couche.features));
        const nombreDessous = Math.min(resteDessous, nombreMorceaux(couche.features));
        reste -= nombre;
        resteDessous -= nombreDessous;
        return (
          <CoucheGeoJson
            key={couche.famille}
            features={couche.features}
            style={couche.style}
            morceaux={nombre}
            dessous={dessous ? { cadre: dessous.reference, morceaux: nombreDessous } : undefined}
            {...reference}
          />
        );
      })}
    </g>
  ));
});

/**
 * The active pack and the overlays, clipped to the drawing area of the map. A change of packs,
 * switches or framing draws the shown box again at once, over as many frames as it takes; a zoom
 * or a pan moves and scales the shown drawing, and once the gesture rests the other box draws the
 * view at its scale, out of sight, and takes its place when complete.
 */
export function FondCarte({ packs, interrupteurs, cadre }: Props) {
  const plan = useMemo(() => planDuFond(packs, interrupteurs), [packs, interrupteurs]);
  // How long the image has been painted, in all: the frames it shares with a drawing step are not that step's cost.
  const tempsImageRef = useRef(0);
  // The image under way, if any: a box's drawing that goes from hidden to shown goes on with it.
  const travailImageRef = useRef<TravailImage>(null);
  const [images, setImages] = useState<Images>(SANS_IMAGES);
  const { boites, aRedessiner, cacheUtile } = useDessinsFond(
    plan,
    cadre,
    tempsImageRef,
    travailImageRef,
    (rang, dessin) => imageNette(images[rang], dessin, cadre),
  );
  const { poserToile, imageMontree, imageAttendue } = useImageFond({
    boites,
    images,
    setImages,
    cadre,
    aRedessiner,
    cacheUtile,
    tempsImageRef,
    travailImageRef,
  });

  return (
    <div className="sigFondCadre">
      {boites.dessins.map((dessin, rang) => {
        const placement = dessin && placementDessin(dessin.reference, cadre);
        // A drawing is shown once complete (one painted piece by piece would be painted again whole at
        // each piece), and once its image is made when one is being painted for it.
        const visible =
          rang === boites.montre && placement !== null && dessin !== null && fini(dessin) && !imageAttendue;
        // A complete drawing about to be shown is painted unseen: its shapes take an opacity near 0.
        const paraissant = rang !== boites.montre && boites.paru && cacheUtile;
        // The browser neither styles, lays out nor paints what the box out of sight holds: a piece
        // drawn there costs its own shapes only, not a walk over all those drawn before it.
        return (
          <div
            key={rang}
            className={
              visible && imageMontree !== null
                ? 'sigFond sigFondImage'
                : paraissant
                  ? 'sigFond sigFondParaissant'
                  : 'sigFond'
            }
            style={{
              ...PLACE,
              visibility: visible ? 'visible' : paraissant ? undefined : 'hidden',
              contentVisibility: visible || paraissant ? undefined : 'hidden',
              transform: placement
                ? `translate(${pourcent(placement.dx, VUES * LARGEUR_VUE)}, ${pourcent(placement.dy, VUES * HAUTEUR_VUE)}) scale(${placement.echelle})`
                : undefined,
            }}
          >
            <div className="sigFondFormes">
              <svg viewBox={BOITE}>
                {dessin && (
                  <Dessin
                    plan={dessin.plan}
                    reference={dessin.reference}
                    morceaux={dessin.morceaux}
                    dessous={dessin.dessous}
                  />
                )}
              </svg>
            </div>
            {/* After the shapes, so that they lie under their layers and are painted within the box's own:
                the image at the drawing's own scale, then the one at the scale a zoom rested at. */}
            {[0, 1].map((quelle) => (
              <canvas
                key={quelle}
                ref={(toile) => {
                  poserToile(rang, quelle, toile);
                }}
                className={visible && imageMontree === quelle ? 'sigFondVue' : undefined}
                aria-hidden="true"
              />
            ))}
          </div>
        );
      })}
    </div>
  );
}
