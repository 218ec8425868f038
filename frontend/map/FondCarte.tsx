import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { CoucheGeoJson, nombreMorceaux, type StyleCouche } from './CoucheGeoJson';
import type { EntitesParFamille, Famille, Interrupteurs, PackVisible } from './couches.rules';
import { peindre, type Curseur, type Region } from './imageFond';
import { cadreDeReference, HAUTEUR_VUE, LARGEUR_VUE, placementDessin, type Cadre, type Placement } from './vue.rules';

/** A visible pack with its features sorted into the three layers it is drawn in. */
export interface PackDessine extends PackVisible {
  familles: EntitesParFamille;
}

interface Props {
  packs: readonly PackDessine[];
  interrupteurs: Interrupteurs;
  cadre: Cadre;
}

// The base map is drawn about a reference centre that moves in steps of eight half-ranges, in a
// compositing layer of its own under the map. Between two drawings, that layer, already painted,
// is moved and scaled to the view (the projection is linear): a pan or a zoom step costs one
// transform, not the rebuilding of thousands of shapes.
const PAS_REFERENCE = 8;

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

/** Once the view has kept its reference frame this long, the gesture rests and the base map is drawn again at its scale. */
export const REPOS_MS = 200;
// A drawing is made a few pieces per frame, as many as fit in this much time, the engine's style,
// layout and paint of the pieces counted with the script that makes them, so that a pointer or
// wheel event waits at most one step. In WebKitGTK a frame costs some 30 ms whatever it draws, so
// a smaller budget makes a step of one piece and the drawing many times longer.
const BUDGET_ETAPE_MS = 40;
const ETAPE_INITIALE = 10;

// A zoom scales the box on show, and the engine then paints every shape of it again at the new
// scale, hundreds of milliseconds for a detailed pack. So each box's drawing of the view at rest
// also gets an image, painted out of sight a little each frame, over the view and one view around
// it; while the box is scaled, the image is shown instead of the shapes, and scaling an image
// repaints nothing. When a zoom rests, the image is painted again at the box's scale: the map is
// sharp long before the drawing of the view is made. Its pixels are capped for a very large window.
const MARGE_IMAGE = 1;
const PIXELS_IMAGE_MAX = 5e6;
const BUDGET_IMAGE_MS = 15;

/** The image a box holds: of which plan, drawn in which reference frame, over which part of the box. */
interface Image {
  plan: Plan;
  reference: Cadre;
  region: Region;
  echelle: number;
}

/** The part of the box that shows through the drawing area at this placement, in the box's view units. */
function vueDansLaBoite({ echelle, dx, dy }: Placement, marge = 0): Region {
  const [cx, cy] = [LARGEUR_VUE / 2, HAUTEUR_VUE / 2];
  const [largeur, hauteur] = [((1 + 2 * marge) * LARGEUR_VUE) / echelle, ((1 + 2 * marge) * HAUTEUR_VUE) / echelle];
  const x = Math.max(-MARGE_VUES * LARGEUR_VUE, cx - dx / echelle - largeur / 2);
  const y = Math.max(-MARGE_VUES * HAUTEUR_VUE, cy - dy / echelle - hauteur / 2);
  return {
    x,
    y,
    largeur: Math.min((MARGE_VUES + 1) * LARGEUR_VUE, cx - dx / echelle + largeur / 2) - x,
    hauteur: Math.min((MARGE_VUES + 1) * HAUTEUR_VUE, cy - dy / echelle + hauteur / 2) - y,
  };
}

const contient = (a: Region, b: Region) =>
  b.x >= a.x - 1e-6 &&
  b.y >= a.y - 1e-6 &&
  b.x + b.largeur <= a.x + a.largeur + 1e-6 &&
  b.y + b.hauteur <= a.y + a.hauteur + 1e-6;

interface Couche {
  famille: Famille;
  features: readonly unknown[];
  style: StyleCouche;
}
type Plan = readonly { id: string; couches: readonly Couche[] }[];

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

const morceauxDuPlan = (plan: Plan) =>
  plan.reduce((somme, pack) => somme + pack.couches.reduce((n, couche) => n + nombreMorceaux(couche.features), 0), 0);

/** The first `morceaux` pieces of the plan, in drawing order, over the pieces of the drawing beneath. */
const Dessin = memo(function Dessin({ plan, reference, morceaux, dessous }: Dessin) {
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
 * A drawing of the plan in a reference frame, made up to `morceaux` pieces, over the drawing of the
 * same plan that the box held before (`dessous`), whose later pieces stay until they are drawn again.
 */
interface Dessin {
  plan: Plan;
  reference: Cadre;
  morceaux: number;
  dessous: { reference: Cadre; morceaux: number } | null;
}

/** A new drawing in a box, made over the one it holds when that one draws the same plan. */
const dessinSur = (avant: Dessin | null, plan: Plan, reference: Cadre, morceaux: number): Dessin => ({
  plan,
  reference,
  morceaux,
  dessous: avant !== null && avant.plan === plan ? { reference: avant.reference, morceaux: avant.morceaux } : null,
});

/**
 * The two boxes: the one shown, and the other, where the next drawing is made out of sight. A
 * finished hidden drawing is painted unseen (`paru`) before it is shown.
 */
interface Boites {
  dessins: [Dessin | null, Dessin | null];
  montre: 0 | 1;
  paru: boolean;
}

const memeCadre = (a: Cadre, b: Cadre) =>
  a.centerLat === b.centerLat && a.centerLon === b.centerLon && a.rangeLat === b.rangeLat && a.rangeLon === b.rangeLon;
const fini = (dessin: Dessin) => dessin.morceaux >= morceauxDuPlan(dessin.plan);
/** Whether a drawing, finished or not, is of this plan in this reference frame. */
const dessinDe = (dessin: Dessin | null, plan: Plan, reference: Cadre) =>
  dessin !== null && dessin.plan === plan && memeCadre(dessin.reference, reference);
const avec = (boites: Boites, rang: 0 | 1, dessin: Dessin | null): Boites => {
  const dessins: Boites['dessins'] = [...boites.dessins];
  dessins[rang] = dessin;
  return { ...boites, dessins, paru: false };
};
const autre = (rang: 0 | 1): 0 | 1 => (rang === 0 ? 1 : 0);
const imageDe = (image: Image | null, plan: Plan, reference: Cadre) =>
  image !== null && image.plan === plan && memeCadre(image.reference, reference);

/**
 * The active pack and the overlays, clipped to the drawing area of the map. A change of packs,
 * switches or framing draws the shown box again at once, over as many frames as it takes; a zoom
 * or a pan moves and scales the shown drawing, and once the gesture rests the other box draws the
 * view at its scale, out of sight, and takes its place when complete.
 */
export function FondCarte({ packs, interrupteurs, cadre }: Props) {
  const plan = useMemo(() => planDuFond(packs, interrupteurs), [packs, interrupteurs]);
  const cible = cadreDeReference(cadre, PAS_REFERENCE);
  const [boites, setBoites] = useState<Boites>(() => ({
    dessins: [dessinSur(null, plan, cible, ETAPE_INITIALE), null],
    montre: 0,
    paru: false,
  }));
  const etape = useRef(ETAPE_INITIALE);
  // How long the image has been painted, in all: the frames it shares with a drawing step are not that step's cost.
  const tempsImage = useRef(0);
  // The image under way, if any: a box's drawing that goes from hidden to shown goes on with it.
  const travailImage = useRef<{
    rang: 0 | 1;
    plan: Plan;
    reference: Cadre;
    x: number;
    y: number;
    echelle: number;
    net: boolean;
    arreter: () => void;
  }>(null);
  // The reference frame the view last rested in: the hidden box draws it, or shows what it holds of it, only then.
  const [repos, setRepos] = useState<Cadre | null>(null);
  const montre = boites.dessins[boites.montre];
  const cache = boites.dessins[autre(boites.montre)];
  // The hidden box is worth going on with only while it draws the current view, once the view rests.
  const cacheUtile = dessinDe(cache, plan, cible) && repos !== null && memeCadre(repos, cible);

  // What the shown box holds cannot be moved into the view: it is drawn again before the frame is painted.
  const aRedessiner = montre === null || montre.plan !== plan || placementDessin(montre.reference, cadre) === null;
  useLayoutEffect(() => {
    if (!aRedessiner) return;
    setBoites((b) =>
      avec(avec(b, b.montre, dessinSur(b.dessins[b.montre], plan, cible, etape.current)), autre(b.montre), null),
    );
  }, [aRedessiner, plan, cible]);

  // The next pieces of the drawing under way, one step a frame; a finished hidden drawing takes the
  // shown one's place. The drawing it replaces stays in the hidden box, and the next drawing is made
  // over it: its shapes are changed where they stand, so that neither making thousands of shapes
  // nor letting them go holds up a frame.
  useEffect(() => {
    if (aRedessiner || montre === null) return;
    const [rang, dessin]: [0 | 1, Dessin | null] = !fini(montre)
      ? [boites.montre, montre]
      : [autre(boites.montre), cacheUtile ? cache : null];
    if (dessin === null) return;
    if (fini(dessin)) {
      // Painted unseen first, then shown once the browser has had twice as long as that paint took
      // to rasterise it: showing 30,000 shapes never painted would hold up the next gesture's frames.
      if (!boites.paru) {
        const image = requestAnimationFrame(() =>
          setBoites((b) => (b.dessins[rang] === dessin && rang !== b.montre ? { ...b, paru: true } : b)),
        );
        return () => cancelAnimationFrame(image);
      }
      // The first frame after the reveal runs before its paint, the second once it is painted.
      const images: number[] = [];
      let image = 0;
      const attendre = (temps: number) => {
        images.push(temps);
        const [avant, apres] = images;
        if (images.length >= 2 && temps - apres >= 2 * (apres - avant)) {
          setBoites((b) => (b.dessins[rang] === dessin ? { ...b, montre: rang, paru: false } : b));
          return;
        }
        image = requestAnimationFrame(attendre);
      };
      image = requestAnimationFrame(attendre);
      return () => cancelAnimationFrame(image);
    }
    let image = 0;
    const pas = () => {
      // The image of the view at rest on show comes first: it is what the user sees sharp.
      if (travailImage.current?.net) {
        image = requestAnimationFrame(pas);
        return;
      }
      // Drawn at once, before this frame is painted, so that the step's own time sets the next one's
      // size: a task queued from a frame's callbacks runs once the engine has styled, laid out and
      // painted that frame, which in some engines costs many times the script that made the piece.
      const debut = performance.now();
      const imageAvant = tempsImage.current;
      const taille = etape.current;
      flushSync(() =>
        setBoites((b) =>
          b.dessins[rang] === dessin ? avec(b, rang, { ...dessin, morceaux: dessin.morceaux + taille }) : b,
        ),
      );
      const canal = new MessageChannel();
      canal.port1.onmessage = () => {
        const duree = Math.max(1, performance.now() - debut - (tempsImage.current - imageAvant));
        etape.current = Math.max(1, Math.min(50, Math.round((taille * BUDGET_ETAPE_MS) / duree)));
        canal.port1.close();
      };
      canal.port2.postMessage(null);
    };
    image = requestAnimationFrame(pas);
    return () => cancelAnimationFrame(image);
  }, [aRedessiner, boites.montre, boites.paru, montre, cache, cacheUtile]);

  // At rest away from the shown drawing's frame: the hidden box starts the drawing of the view.
  const aRefaire = !aRedessiner && montre !== null && !memeCadre(montre.reference, cible) && !cacheUtile;
  const { centerLat, centerLon, rangeLat, rangeLon } = cible;
  useEffect(() => {
    if (!aRefaire) return;
    const reference = { centerLat, centerLon, rangeLat, rangeLon };
    const minuterie = window.setTimeout(() => {
      setRepos(reference);
      // A drawing of this very view in the hidden box, finished or not, is taken up rather than made again.
      setBoites((b) => {
        const cache = b.dessins[autre(b.montre)];
        return dessinDe(cache, plan, reference) ? b : avec(b, autre(b.montre), dessinSur(cache, plan, reference, 0));
      });
    }, REPOS_MS);
    return () => window.clearTimeout(minuterie);
  }, [aRefaire, plan, centerLat, centerLon, rangeLat, rangeLon]);

  // The image of a box's drawing, painted once the view rests unscaled over it: the drawing on
  // show, or the one the hidden box makes of the view at rest, so that it is ready when shown.
  const toiles = useRef<[HTMLCanvasElement | null, HTMLCanvasElement | null]>([null, null]);
  const [images, setImages] = useState<[Image | null, Image | null]>([null, null]);
  const montreFini = !aRedessiner && montre !== null && fini(montre);
  const placementMontre = montreFini ? placementDessin(montre.reference, cadre) : null;
  const imageMontre = images[boites.montre];
  // At rest with the drawing on show scaled, its image at that very scale comes first, as the
  // sharp map until the drawing of the view takes its place; then the image of that drawing.
  const net =
    cacheUtile &&
    placementMontre !== null &&
    placementMontre.echelle !== 1 &&
    !(imageDe(imageMontre, montre!.plan, montre!.reference) && imageMontre!.echelle === placementMontre.echelle);
  const rangImage = net ? boites.montre : cacheUtile ? autre(boites.montre) : montreFini ? boites.montre : null;
  const dessinImage = rangImage === null ? null : boites.dessins[rangImage];
  const placementImage = dessinImage && placementDessin(dessinImage.reference, cadre);
  const enRepos = placementImage !== null && (net || placementImage.echelle === 1);
  const [reposX, reposY, reposEchelle] = enRepos
    ? [placementImage.dx, placementImage.dy, placementImage.echelle]
    : [null, null, null];
  const planImage = dessinImage?.plan;
  const referenceImage = dessinImage?.reference;
  const imageFaite = rangImage === null ? null : images[rangImage];
  useEffect(() => () => travailImage.current?.arreter(), []);
  const delaiImage = cacheUtile ? 0 : REPOS_MS;
  useEffect(() => {
    const voulu =
      rangImage !== null && planImage && referenceImage && reposX !== null && reposY !== null && reposEchelle !== null
        ? {
            rang: rangImage,
            plan: planImage,
            reference: referenceImage,
            x: reposX,
            y: reposY,
            echelle: reposEchelle,
            net,
          }
        : null;
    const enCours = travailImage.current;
    if (
      enCours &&
      !(
        voulu &&
        enCours.rang === voulu.rang &&
        enCours.plan === voulu.plan &&
        enCours.reference === voulu.reference &&
        enCours.x === voulu.x &&
        enCours.y === voulu.y &&
        enCours.echelle === voulu.echelle
      )
    ) {
      enCours.arreter();
      travailImage.current = null;
    }
    if (!voulu || travailImage.current || typeof Path2D === 'undefined') return;
    const placement = { echelle: voulu.echelle, dx: voulu.x, dy: voulu.y };
    if (
      !net &&
      imageDe(imageFaite, voulu.plan, voulu.reference) &&
      contient(imageFaite!.region, vueDansLaBoite(placement, 0.5))
    ) {
      return;
    }
    const [toile, boite] = [toiles.current[voulu.rang], toiles.current[voulu.rang]?.parentElement];
    if (!toile || !boite) return;
    const { rang, plan, reference } = voulu;
    // Painted beside a drawing's steps (those of the hidden box, once the view rests), an image
    // takes a slice of the frame; alone, a step's budget.
    const budgetImage = delaiImage === 0 && !net ? BUDGET_IMAGE_MS : BUDGET_ETAPE_MS;
    let suivante = 0;
    const minuterie = window.setTimeout(() => {
      const region = vueDansLaBoite(placement, MARGE_IMAGE);
      // The box is scaled on screen: the image is painted at the pixels it covers there.
      const pixelsParUnite = (boite.offsetWidth / (VUES * LARGEUR_VUE)) * placement.echelle;
      const surface = region.largeur * region.hauteur * pixelsParUnite ** 2;
      const densite = Math.min(window.devicePixelRatio || 1, Math.sqrt(PIXELS_IMAGE_MAX / surface));
      // Painted apart, so that the image the box holds stays whole until this one is complete; on
      // the processor, which paints thousands of small shapes far faster than software GL does.
      const hors = document.createElement('canvas');
      hors.width = Math.round(region.largeur * pixelsParUnite * densite);
      hors.height = Math.round(region.hauteur * pixelsParUnite * densite);
      const contexte = hors.width > 0 && hors.height > 0 ? hors.getContext('2d', { willReadFrequently: true }) : null;
      if (!contexte) {
        travailImage.current = null;
        return;
      }
      const k = hors.width / region.largeur;
      contexte.setTransform(k, 0, 0, k, -region.x * k, -region.y * k);
      const couches = plan.flatMap((pack) => pack.couches);
      let curseur: Curseur | null = { couche: 0, entite: 0 };
      const etape = () => {
        const limite = performance.now() + budgetImage;
        curseur = peindre(
          contexte,
          couches,
          reference,
          { pixelsParUnite, echelle: placement.echelle },
          curseur!,
          () => performance.now() < limite,
        );
        tempsImage.current += performance.now() - limite + budgetImage;
        if (curseur !== null) {
          suivante = requestAnimationFrame(etape);
          return;
        }
        [toile.width, toile.height] = [hors.width, hors.height];
        Object.assign(toile.style, {
          left: pourcent(region.x + MARGE_VUES * LARGEUR_VUE, VUES * LARGEUR_VUE),
          top: pourcent(region.y + MARGE_VUES * HAUTEUR_VUE, VUES * HAUTEUR_VUE),
          width: pourcent(region.largeur, VUES * LARGEUR_VUE),
          height: pourcent(region.hauteur, VUES * HAUTEUR_VUE),
        });
        toile.getContext('2d')?.drawImage(hors, 0, 0);
        toile.dataset.echelle = String(placement.echelle);
        travailImage.current = null;
        setImages((faites) => {
          const suite: [Image | null, Image | null] = [...faites];
          suite[rang] = { plan, reference, region, echelle: placement.echelle };
          return suite;
        });
      };
      suivante = requestAnimationFrame(etape);
    }, delaiImage);
    travailImage.current = {
      ...voulu,
      arreter: () => {
        window.clearTimeout(minuterie);
        cancelAnimationFrame(suivante);
      },
    };
  }, [rangImage, planImage, referenceImage, reposX, reposY, reposEchelle, net, imageFaite, delaiImage]);
  // While the drawing on show is scaled, its image stands in for it, as long as it covers the view.
  const imageMontree =
    montreFini &&
    placementMontre !== null &&
    placementMontre.echelle !== 1 &&
    imageDe(imageMontre, montre.plan, montre.reference) &&
    contient(imageMontre!.region, vueDansLaBoite(placementMontre));

  return (
    <div className="sigFondCadre">
      {boites.dessins.map((dessin, rang) => {
        const placement = dessin && placementDessin(dessin.reference, cadre);
        // A drawing is shown once complete: one painted piece by piece would be painted again whole at each piece.
        const visible = rang === boites.montre && placement !== null && dessin !== null && fini(dessin);
        const paraissant = rang !== boites.montre && boites.paru && cacheUtile;
        // The browser neither styles, lays out nor paints what the box out of sight holds: a piece
        // drawn there costs its own shapes only, not a walk over all those drawn before it.
        return (
          <div
            key={rang}
            className={visible && imageMontree ? 'sigFond sigFondImage' : 'sigFond'}
            style={{
              ...PLACE,
              visibility: visible ? 'visible' : paraissant ? undefined : 'hidden',
              contentVisibility: visible || paraissant ? undefined : 'hidden',
              opacity: paraissant ? 0.001 : undefined,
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
            {/* After the shapes, so that they lie under its layer and are painted within the box's own. */}
            <canvas
              ref={(toile) => {
                toiles.current[rang] = toile;
              }}
              aria-hidden="true"
            />
          </div>
        );
      })}
    </div>
  );
}
