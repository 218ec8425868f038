import { useEffect, useRef, useState, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { atelierImages } from './atelierImages';
import { peindre, type Curseur, type Region } from './imageFond';
import {
  autre,
  BUDGET_ETAPE_MS,
  fini,
  MARGE_VUES,
  pourcent,
  REPOS_MS,
  VUES,
  type Boites,
  type Dessin,
  type Plan,
} from './useDessinsFond';
import { HAUTEUR_VUE, LARGEUR_VUE, memeCadre, placementDessin, type Cadre, type Placement } from './vue.rules';

// A zoom scales the box on show, and the engine then paints every shape of it again at the new
// scale, hundreds of milliseconds for a detailed pack. So each box's drawing of the view at rest
// also gets an image, painted out of sight a little each frame, over the view and three quarters of
// a view around it (WebKitGTK takes a frame of nearly half a second to bring a larger image on screen
// in the middle of a pan); while the box is scaled, the image is shown instead of the shapes, and
// scaling an image repaints nothing. When a zoom rests, the image is painted again at the box's
// scale: the map is sharp long before the drawing of the view is made. For a very large window its
// pixels are capped: less around the view first, then fewer pixels than the screen's.
// The image that makes the map sharp at rest covers the view alone, then half a view around it:
// fewer shapes to paint, and still enough for the next zoom out or pan to show it; after a zoom in,
// more, up to what the image at the drawing's own scale covers.
const MARGE_IMAGE = 0.75;
const margeImageNette = (echelle: number) => Math.min(MARGE_IMAGE, Math.max(0.5, (echelle - 1) / 2));
const PIXELS_IMAGE_MAX = 5e6;
const couchesDe = (plan: Plan) => plan.flatMap((pack) => pack.couches);
const BUDGET_IMAGE_MS = 15;

/**
 * The image a box holds: of which plan, drawn in which reference frame, over which part of the box,
 * and whether it has a pixel for each of the screen's (`nette`), as the shapes would be painted.
 */
interface Image {
  plan: Plan;
  reference: Cadre;
  region: Region;
  echelle: number;
  nette: boolean;
}

/**
 * The images each box holds, if any: of its drawing at its own scale, and at the scale a zoom
 * rested at. Kept apart, so that a zoom back to the drawing's own scale finds it sharp at once.
 */
type ImagesBoite = readonly [Image | null, Image | null];
export type Images = readonly [ImagesBoite, ImagesBoite];
export const SANS_IMAGES: Images = [
  [null, null],
  [null, null],
];

/** The image being painted: of which box's drawing, at which placement, and how to stop it. */
export interface TravailImage {
  rang: 0 | 1;
  plan: Plan;
  reference: Cadre;
  x: number;
  y: number;
  echelle: number;
  net: boolean;
  arreter: () => void;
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

const imageDe = (image: Image | null, plan: Plan, reference: Cadre) =>
  image !== null && image.plan === plan && memeCadre(image.reference, reference);

/**
 * Which of a box's images can stand in for its drawing at this placement: of that drawing, covering
 * the view, the one painted at the scale nearest the box's; null when neither covers it.
 */
function imageAMontrer(images: ImagesBoite, dessin: Dessin, placement: Placement): 0 | 1 | null {
  const ecart = (image: Image | null) =>
    imageDe(image, dessin.plan, dessin.reference) && contient(image!.region, vueDansLaBoite(placement))
      ? Math.abs(Math.log(image!.echelle / placement.echelle))
      : Infinity;
  const [unite, zoom] = images.map(ecart);
  return unite === Infinity && zoom === Infinity ? null : unite <= zoom ? 0 : 1;
}

/** Whether one of a box's images shows its drawing in the view as sharply as its shapes would: at the box's scale, at the screen's pixels. */
export function imageNette(images: ImagesBoite, dessin: Dessin | null, cadre: Cadre): boolean {
  const placement = dessin && placementDessin(dessin.reference, cadre);
  const choix = placement && imageAMontrer(images, dessin!, placement);
  return choix !== null && images[choix]!.nette && images[choix]!.echelle === placement!.echelle;
}

/**
 * The part of the box an image covers: the view and `marge` views around it, less where that would
 * take more pixels than allowed at the screen's density (`pixels` a view unit), down to half a view.
 */
function regionImage(placement: Placement, marge: number, pixels: number): Region {
  const vue = ((LARGEUR_VUE * HAUTEUR_VUE) / placement.echelle ** 2) * pixels ** 2;
  return vueDansLaBoite(placement, Math.max(0.5, Math.min(marge, (Math.sqrt(PIXELS_IMAGE_MAX / vue) - 1) / 2)));
}

type ToileHorsVue = HTMLCanvasElement | OffscreenCanvas;

function toileHorsVue(largeur: number, hauteur: number): ToileHorsVue {
  if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(largeur, hauteur);
  const toile = document.createElement('canvas');
  [toile.width, toile.height] = [largeur, hauteur];
  return toile;
}

const horsVue = (image: unknown): image is OffscreenCanvas =>
  typeof OffscreenCanvas === 'function' && image instanceof OffscreenCanvas;

/**
 * Puts a finished image on the box's canvas. An image painted off screen is handed over whole:
 * copying its pixels onto a canvas the engine draws with software GL takes a fifth of a second.
 */
function montrer(toile: HTMLCanvasElement, hors: ToileHorsVue | ImageBitmap) {
  const remise = horsVue(hors) || (typeof ImageBitmap === 'function' && hors instanceof ImageBitmap);
  const rendu = remise ? toile.getContext('bitmaprenderer') : null;
  if (rendu) {
    rendu.transferFromImageBitmap(horsVue(hors) ? hors.transferToImageBitmap() : (hors as ImageBitmap));
    return;
  }
  toile.getContext('2d')?.drawImage(hors, 0, 0);
}

interface Entree {
  boites: Boites;
  images: Images;
  setImages: Dispatch<SetStateAction<Images>>;
  cadre: Cadre;
  aRedessiner: boolean;
  cacheUtile: boolean;
  tempsImageRef: RefObject<number>;
  travailImageRef: RefObject<TravailImage | null>;
}

/**
 * The image of a box's drawing, painted once the view rests unscaled over it: the drawing on
 * show, or the one the hidden box makes of the view at rest, so that it is ready when shown.
 * Gives where each box's canvases are set, which of its images stands in for the drawing on show
 * (null for none), and whether the drawing just made waits for its image before it is shown.
 */
export function useImageFond({
  boites,
  images,
  setImages,
  cadre,
  aRedessiner,
  cacheUtile,
  tempsImageRef,
  travailImageRef,
}: Entree) {
  const montre = boites.dessins[boites.montre];
  const toiles = useRef<(HTMLCanvasElement | null)[][]>([
    [null, null],
    [null, null],
  ]);
  const montreFini = !aRedessiner && montre !== null && fini(montre);
  const placementMontre = montreFini ? placementDessin(montre.reference, cadre) : null;
  const imagesMontre = images[boites.montre];
  // Whether the zoom's image of the drawing on show is at the box's very scale and covers the view and `marge` views around it.
  const zoomCouvre = (marge: number) =>
    placementMontre !== null &&
    imageDe(imagesMontre[1], montre!.plan, montre!.reference) &&
    imagesMontre[1]!.echelle === placementMontre.echelle &&
    contient(imagesMontre[1]!.region, vueDansLaBoite(placementMontre, marge));
  // At rest with the drawing on show scaled, its image at that very scale comes first, as the
  // sharp map until the drawing of the view takes its place; then the image of that drawing.
  // Painted by the workers, at no cost to the page, it is asked at each step of a zoom, which the
  // next step stops: the last one's is under way before the view rests.
  const parAtelier = montreFini && atelierImages()?.pret(couchesDe(montre.plan)) === true;
  const net =
    (cacheUtile || parAtelier) && placementMontre !== null && placementMontre.echelle !== 1 && !zoomCouvre(0.5);
  // That image is painted over the view alone first, a fraction of the shapes, and shown; then
  // again with the margin around the view that a pan or a zoom out needs.
  const vueSeule = net && !zoomCouvre(0);
  // The drawing on show gets its image while it is made, so that once complete it can be shown by it.
  const rangImage = net
    ? boites.montre
    : cacheUtile
      ? autre(boites.montre)
      : !aRedessiner && montre !== null
        ? boites.montre
        : null;
  const dessinImage = rangImage === null ? null : boites.dessins[rangImage];
  const placementImage = dessinImage && placementDessin(dessinImage.reference, cadre);
  const enRepos = placementImage !== null && (net || placementImage.echelle === 1);
  const [reposX, reposY, reposEchelle] = enRepos
    ? [placementImage.dx, placementImage.dy, placementImage.echelle]
    : [null, null, null];
  const planImage = dessinImage?.plan;
  const referenceImage = dessinImage?.reference;
  // A zoom's image goes beside the one at the drawing's own scale, which it leaves in place.
  const imageFaite = rangImage === null ? null : images[rangImage][net ? 1 : 0];
  // Whether the image wanted is not made yet: an image that covers the view and half a view around it will do.
  const aPeindre =
    enRepos &&
    !(
      imageDe(imageFaite, planImage!, referenceImage!) &&
      contient(imageFaite!.region, vueDansLaBoite(placementImage, 0.5))
    );
  // Set once the engine cannot give a canvas to paint an image on: the shapes are shown then.
  const [sansImage, setSansImage] = useState(false);
  useEffect(() => () => travailImageRef.current?.arreter(), [travailImageRef]);
  const delaiImage = cacheUtile || net ? 0 : REPOS_MS;
  // Whether the image shares its frames with a drawing's steps: those of the hidden box once the
  // view rests, or of the box on show while it is made.
  const avecEtapes = useRef(false);
  useEffect(() => {
    avecEtapes.current = cacheUtile || !montreFini;
  });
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
    const enCours = travailImageRef.current;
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
      travailImageRef.current = null;
    }
    if (!voulu || travailImageRef.current || typeof Path2D === 'undefined') return;
    if (!net && !aPeindre) return;
    const placement = { echelle: voulu.echelle, dx: voulu.x, dy: voulu.y };
    const toile = toiles.current[voulu.rang][net ? 1 : 0];
    const boite = toile?.parentElement;
    if (!toile || !boite) return;
    const { rang, plan, reference } = voulu;
    // Painted beside a drawing's steps, an image takes a slice of the frame; alone, a step's budget.
    const budgetImage = () => (avecEtapes.current && !net ? BUDGET_IMAGE_MS : BUDGET_ETAPE_MS);
    let suivante = 0;
    let arreterAtelier = () => {};
    const minuterie = window.setTimeout(() => {
      // The box is scaled on screen: the image is painted at the pixels it covers there.
      const pixelsParUnite = (boite.offsetWidth / (VUES * LARGEUR_VUE)) * placement.echelle;
      const ecran = window.devicePixelRatio || 1;
      const region = vueSeule
        ? vueDansLaBoite(placement)
        : regionImage(placement, net ? margeImageNette(placement.echelle) : MARGE_IMAGE, pixelsParUnite * ecran);
      const surface = region.largeur * region.hauteur * pixelsParUnite ** 2;
      const densite = Math.min(ecran, Math.sqrt(PIXELS_IMAGE_MAX / surface));
      const [largeur, hauteur] = [
        Math.round(region.largeur * pixelsParUnite * densite),
        Math.round(region.hauteur * pixelsParUnite * densite),
      ];
      const k = largeur / region.largeur;
      const couches = couchesDe(plan);
      const finir = (hors: ToileHorsVue | ImageBitmap) => {
        [toile.width, toile.height] = [hors.width, hors.height];
        Object.assign(toile.style, {
          left: pourcent(region.x + MARGE_VUES * LARGEUR_VUE, VUES * LARGEUR_VUE),
          top: pourcent(region.y + MARGE_VUES * HAUTEUR_VUE, VUES * HAUTEUR_VUE),
          width: pourcent(region.largeur, VUES * LARGEUR_VUE),
          height: pourcent(region.hauteur, VUES * HAUTEUR_VUE),
        });
        montrer(toile, hors);
        toile.dataset.echelle = String(placement.echelle);
        travailImageRef.current = null;
        const image = { plan, reference, region, echelle: placement.echelle, nette: densite === ecran };
        setImages((faites) => {
          const suite: [ImagesBoite, ImagesBoite] = [...faites];
          suite[rang] = net ? [faites[rang][0], image] : [image, faites[rang][1]];
          return suite;
        });
      };
      // Painted apart, so that the image the box holds stays whole until this one is complete; on
      // the processor, which paints thousands of small shapes far faster than software GL does.
      const peindreIci = () => {
        const hors = toileHorsVue(largeur, hauteur);
        const contexte = largeur > 0 && hauteur > 0 ? hors.getContext('2d', { willReadFrequently: true }) : null;
        if (!contexte) {
          travailImageRef.current = null;
          setSansImage(true);
          return;
        }
        contexte.setTransform(k, 0, 0, k, -region.x * k, -region.y * k);
        let curseur: Curseur | null = { couche: 0, entite: 0 };
        const etape = () => {
          const debut = performance.now();
          const limite = debut + budgetImage();
          curseur = peindre(
            contexte,
            couches,
            reference,
            { pixelsParUnite, echelle: placement.echelle, region },
            curseur!,
            () => performance.now() < limite,
          );
          tempsImageRef.current += performance.now() - debut;
          if (curseur !== null) suivante = requestAnimationFrame(etape);
          else finir(hors);
        };
        suivante = requestAnimationFrame(etape);
      };
      // Painted by the workers once they hold the plan's features, which they are sent meanwhile.
      const atelier = atelierImages();
      if (largeur > 0 && hauteur > 0 && atelier?.pret(couches)) {
        let suivie = true;
        arreterAtelier = () => {
          suivie = false;
          atelier.arreter();
        };
        void atelier
          .peindre({ couches, reference, pixelsParUnite, echelle: placement.echelle, region, largeur, hauteur, k })
          .then((hors) => {
            if (!suivie) return;
            arreterAtelier = () => {};
            if (hors) finir(hors);
            else peindreIci();
          });
        return;
      }
      atelier?.preparer(couches, reference);
      peindreIci();
    }, delaiImage);
    travailImageRef.current = {
      ...voulu,
      arreter: () => {
        window.clearTimeout(minuterie);
        cancelAnimationFrame(suivante);
        arreterAtelier();
      },
    };
  }, [
    rangImage,
    planImage,
    referenceImage,
    reposX,
    reposY,
    reposEchelle,
    net,
    vueSeule,
    aPeindre,
    delaiImage,
    setImages,
    tempsImageRef,
    travailImageRef,
  ]);
  // While the drawing on show is scaled, one of its images stands in for it, as long as it covers
  // the view; unscaled too, once it is as sharp as the shapes. A zoom back to the drawing's own
  // scale that finds no such image keeps the zoom's until the view rests and the image at that
  // scale is made: the engine would otherwise paint every shape of the box again.
  const choix = montreFini && placementMontre !== null ? imageAMontrer(imagesMontre, montre, placementMontre) : null;
  const couverte = choix !== null;
  const [tenue, setTenue] = useState<Dessin | null>(null);
  const imageMontree =
    couverte && (placementMontre!.echelle !== 1 || tenue === montre || imageNette(imagesMontre, montre, cadre))
      ? choix
      : null;
  const [echelleMontre, xMontre, yMontre] = placementMontre
    ? [placementMontre.echelle, placementMontre.dx, placementMontre.dy]
    : [null, null, null];
  useEffect(() => {
    if (couverte && echelleMontre !== 1) {
      setTenue(montre);
      return;
    }
    if (tenue === null) return;
    // An image that no longer covers the view is given up at once.
    if (!couverte) {
      setTenue(null);
      return;
    }
    let minuterie = 0;
    const lacher = () => {
      // Held while the image of the box on show is painted: once made, it stands in for the shapes.
      if (travailImageRef.current?.rang === boites.montre) {
        minuterie = window.setTimeout(lacher, REPOS_MS);
        return;
      }
      setTenue(null);
    };
    minuterie = window.setTimeout(lacher, REPOS_MS);
    return () => window.clearTimeout(minuterie);
  }, [couverte, echelleMontre, xMontre, yMontre, montre, tenue, boites.montre, travailImageRef]);
  // Where each box's canvas is set, from its ref callback.
  const poserToile = (rang: number, quelle: number, toile: HTMLCanvasElement | null) => {
    toiles.current[rang][quelle] = toile;
  };

  // A drawing just made is shown by its image when one is being painted for it: shown by its shapes,
  // it would have them all painted in the frame that shows it and the next, a second each in WebKitGTK.
  // Not where the box's last image at its own scale had fewer pixels than the screen: that image does
  // not stand in for the shapes.
  const [vu, setVu] = useState<Dessin | null>(null);
  const imageAttendue =
    montreFini &&
    vu !== montre &&
    imageMontree === null &&
    rangImage === boites.montre &&
    !net &&
    aPeindre &&
    !sansImage &&
    imagesMontre[0]?.nette !== false &&
    typeof Path2D !== 'undefined';
  useEffect(() => {
    if (montreFini && !imageAttendue) setVu(montre);
  }, [montreFini, imageAttendue, montre]);

  return { poserToile, imageMontree, imageAttendue };
}
