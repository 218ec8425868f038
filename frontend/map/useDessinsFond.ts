import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { flushSync } from 'react-dom';
import { nombreMorceaux } from './CoucheGeoJson';
import type { StyleCouche } from './traits';
import type { Famille } from './couches.rules';
import { cadreDeReference, memeCadre, placementDessin, type Cadre } from './vue.rules';

// The base map is drawn about a reference centre that moves in steps of eight half-ranges, in a
// compositing layer of its own under the map. Between two drawings, that layer, already painted,
// is moved and scaled to the view (the projection is linear): a pan or a zoom step costs one
// transform, not the rebuilding of thousands of shapes.
const PAS_REFERENCE = 8;

// The layer's box holds every shape a pan can bring into view: the reference centre lies at most
// four half-ranges (two view widths or heights) from the view's centre, so the box spans two views
// on each side of the view. Shapes outside the box are cut; a box that drew them beyond its edges
// would be split from its layer, and every frame of a drag would then rebuild all of its shapes.
export const MARGE_VUES = 2;
export const VUES = 2 * MARGE_VUES + 1;
export const pourcent = (valeur: number, total: number) => `${(valeur / total) * 100}%`;

/** Once the view has kept its reference frame this long, the gesture rests and the base map is drawn again at its scale. */
export const REPOS_MS = 200;
// A drawing is made a few pieces per frame, as many as fit in this much time, the engine's style,
// layout and paint of the pieces counted with the script that makes them, so that a pointer or
// wheel event waits at most one step. In WebKitGTK a frame costs some 30 ms whatever it draws, so
// a smaller budget makes a step of one piece and the drawing many times longer.
export const BUDGET_ETAPE_MS = 40;
const ETAPE_INITIALE = 10;

export interface Couche {
  famille: Famille;
  features: readonly unknown[];
  style: StyleCouche;
}
export type Plan = readonly { id: string; couches: readonly Couche[] }[];

const morceauxDuPlan = (plan: Plan) =>
  plan.reduce((somme, pack) => somme + pack.couches.reduce((n, couche) => n + nombreMorceaux(couche.features), 0), 0);

/**
 * A drawing of the plan in a reference frame, made up to `morceaux` pieces, over the drawing of the
 * same plan that the box held before (`dessous`), whose later pieces stay until they are drawn again.
 */
export interface Dessin {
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
export interface Boites {
  dessins: [Dessin | null, Dessin | null];
  montre: 0 | 1;
  paru: boolean;
}

export const fini = (dessin: Dessin) => dessin.morceaux >= morceauxDuPlan(dessin.plan);
/** Whether a drawing, finished or not, is of this plan in this reference frame. */
const dessinDe = (dessin: Dessin | null, plan: Plan, reference: Cadre) =>
  dessin !== null && dessin.plan === plan && memeCadre(dessin.reference, reference);
const avec = (boites: Boites, rang: 0 | 1, dessin: Dessin | null): Boites => {
  const dessins: Boites['dessins'] = [...boites.dessins];
  dessins[rang] = dessin;
  return { ...boites, dessins, paru: false };
};
export const autre = (rang: 0 | 1): 0 | 1 => (rang === 0 ? 1 : 0);

/**
 * The two boxes and the drawings made in them, step by step. The steps make way for the image of
 * the view at rest on show (`travailImageRef`) and do not count the image's painting (`tempsImageRef`).
 * `imageNette` tells whether a box's image shows its drawing in the view as sharply as its shapes.
 */
export function useDessinsFond(
  plan: Plan,
  cadre: Cadre,
  tempsImageRef: RefObject<number>,
  travailImageRef: RefObject<{ readonly net: boolean } | null>,
  imageNette: (rang: 0 | 1, dessin: Dessin | null) => boolean,
) {
  const cible = cadreDeReference(cadre, PAS_REFERENCE);
  const [boites, setBoites] = useState<Boites>(() => ({
    dessins: [dessinSur(null, plan, cible, ETAPE_INITIALE), null],
    montre: 0,
    paru: false,
  }));
  const etape = useRef(ETAPE_INITIALE);
  // The reference frame the view last rested in: the hidden box draws it, or shows what it holds of it, only then.
  const [repos, setRepos] = useState<Cadre | null>(null);
  const montre = boites.dessins[boites.montre];
  const cache = boites.dessins[autre(boites.montre)];
  // The hidden box is worth going on with only while it draws the current view, once the view rests.
  const cacheUtile = dessinDe(cache, plan, cible) && repos !== null && memeCadre(repos, cible);
  const imageCache = cacheUtile && imageNette(autre(boites.montre), cache);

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
      const montrer = () => setBoites((b) => (b.dessins[rang] === dessin ? { ...b, montre: rang, paru: false } : b));
      // A drawing whose image stands in for its shapes is shown at once: its shapes are not painted.
      if (imageCache) {
        const image = requestAnimationFrame(montrer);
        return () => cancelAnimationFrame(image);
      }
      // Otherwise painted unseen first, then shown once the browser has had twice as long as that
      // paint took to rasterise it: showing 30,000 shapes never painted would hold up the next
      // gesture's frames.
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
          montrer();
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
      if (travailImageRef.current?.net) {
        image = requestAnimationFrame(pas);
        return;
      }
      // Drawn at once, before this frame is painted, so that the step's own time sets the next one's
      // size: a task queued from a frame's callbacks runs once the engine has styled, laid out and
      // painted that frame, which in some engines costs many times the script that made the piece.
      const debut = performance.now();
      const imageAvant = tempsImageRef.current;
      const taille = etape.current;
      flushSync(() =>
        setBoites((b) =>
          b.dessins[rang] === dessin ? avec(b, rang, { ...dessin, morceaux: dessin.morceaux + taille }) : b,
        ),
      );
      const canal = new MessageChannel();
      canal.port1.onmessage = () => {
        const duree = Math.max(1, performance.now() - debut - (tempsImageRef.current - imageAvant));
        etape.current = Math.max(1, Math.min(50, Math.round((taille * BUDGET_ETAPE_MS) / duree)));
        canal.port1.close();
      };
      canal.port2.postMessage(null);
    };
    image = requestAnimationFrame(pas);
    return () => cancelAnimationFrame(image);
  }, [aRedessiner, boites.montre, boites.paru, montre, cache, cacheUtile, imageCache, tempsImageRef, travailImageRef]);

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

  return { boites, aRedessiner, cacheUtile };
}
