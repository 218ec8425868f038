// A painter of base-map images, run in a worker: it holds the geometries of the layers it is sent,
// and paints bands of an image of them on canvases of its own, the way the page would, so that
// several painters side by side make an image in a fraction of the time and leave the page free
// for input.
import { peindre, preparer, type CoucheImage, type Curseur, type Region } from './imageFond';
import type { StyleCouche } from './traits';
import { memeCadre, type Cadre } from './vue.rules';

/** A band of an image, `rang` from the top: `largeur` × `hauteur` pixels over `region`, `k` pixels a view unit. */
export interface Bande {
  rang: number;
  largeur: number;
  hauteur: number;
  k: number;
  region: Region;
}

export interface CoucheEnvoyee {
  couche: number;
  style: StyleCouche;
}

export type MessagePeintre =
  /** The next features of a layer, as JSON: an array of objects that hold only their geometry. */
  | { type: 'entites'; couche: number; texte: string }
  | { type: 'oublier'; couche: number }
  /** Bounds and paths made ready for images of these layers in these frames, until an image is asked. */
  | { type: 'preparer'; preparations: { couches: CoucheEnvoyee[]; reference: Cadre }[] }
  | {
      type: 'peindre';
      tache: number;
      couches: CoucheEnvoyee[];
      reference: Cadre;
      pixelsParUnite: number;
      echelle: number;
      bandes: Bande[];
    }
  /** The bands of an image, each at its top row, put together on one canvas. */
  | {
      type: 'assembler';
      tache: number;
      largeur: number;
      hauteur: number;
      bandes: { haut: number; image: ImageBitmap }[];
    }
  | { type: 'arreter' };

/** A band painted, by its rank, or the image put together (rank null). */
export type ReponsePeintre =
  { tache: number; rang: number | null; image: ImageBitmap } | { tache: number; erreur: string };

// A painter works for this long before it reads its messages: a task stopped or replaced ends there.
const TRANCHE_MS = 25;

interface Surface {
  contexte: OffscreenCanvasRenderingContext2D;
  finir: () => ImageBitmap;
}

/**
 * The painter's message handler, given how to answer, how to make a canvas and how to come back
 * to its work once the messages that came meanwhile are read.
 */
export function peintre(
  repondre: (reponse: ReponsePeintre, transfert: Transferable[]) => void,
  surface: (largeur: number, hauteur: number) => Surface | null,
  plusTard: (suite: () => void) => void,
) {
  const couches = new Map<number, unknown[]>();
  // The paths of a layer's features are kept for the last two frames they were built in, each the
  // same object: a frame sent again is that one.
  let cadres: Cadre[] = [];
  const cadre = (reference: Cadre) => {
    const meme = cadres.find((c) => memeCadre(c, reference)) ?? reference;
    cadres = [meme, ...cadres.filter((c) => c !== meme)].slice(0, 2);
    return meme;
  };
  const lues = (envoyees: CoucheEnvoyee[]): CoucheImage[] =>
    envoyees.map(({ couche, style }) => ({ features: couches.get(couche) ?? [], style }));
  // The work under way, one slice at a time; a new task takes its place.
  let travail: object | null = null;
  const travailler = (tranche: (continuer: () => boolean) => boolean) => {
    const jeton = {};
    travail = jeton;
    const suite = () => {
      if (travail !== jeton) return;
      const limite = performance.now() + TRANCHE_MS;
      if (tranche(() => performance.now() < limite)) plusTard(suite);
      else travail = null;
    };
    suite();
  };
  return (message: MessagePeintre) => {
    switch (message.type) {
      case 'entites': {
        const liste = couches.get(message.couche) ?? [];
        for (const entite of JSON.parse(message.texte) as unknown[]) liste.push(entite);
        couches.set(message.couche, liste);
        return;
      }
      case 'oublier':
        couches.delete(message.couche);
        return;
      case 'arreter':
        travail = null;
        return;
      case 'assembler': {
        const { tache, largeur, hauteur, bandes } = message;
        const toile = surface(largeur, hauteur);
        for (const { haut, image } of bandes) {
          toile?.contexte.drawImage(image, 0, haut);
          image.close();
        }
        if (!toile) {
          repondre({ tache, erreur: 'canvas' }, []);
          return;
        }
        const image = toile.finir();
        repondre({ tache, rang: null, image }, [image]);
        return;
      }
      case 'preparer': {
        const preparations = message.preparations.map(({ couches, reference }) => ({
          image: lues(couches),
          reference: cadre(reference),
        }));
        let curseur: Curseur | null = { couche: 0, entite: 0 };
        travailler((continuer) => {
          while (preparations.length > 0) {
            const { image, reference } = preparations[0];
            curseur = preparer(image, reference, curseur!, continuer);
            if (curseur !== null) return true;
            preparations.shift();
            curseur = { couche: 0, entite: 0 };
          }
          return false;
        });
        return;
      }
      case 'peindre': {
        const { tache, pixelsParUnite, echelle, bandes } = message;
        const image = lues(message.couches);
        const reference = cadre(message.reference);
        let [suivante, toile, curseur]: [number, Surface | null, Curseur | null] = [0, null, null];
        travailler((continuer) => {
          while (suivante < bandes.length) {
            const { rang, largeur, hauteur, k, region } = bandes[suivante];
            if (!toile) {
              toile = surface(largeur, hauteur);
              if (!toile) {
                repondre({ tache, erreur: 'canvas' }, []);
                return false;
              }
              toile.contexte.setTransform(k, 0, 0, k, -region.x * k, -region.y * k);
              curseur = { couche: 0, entite: 0 };
            }
            curseur = peindre(
              toile.contexte,
              image,
              reference,
              { pixelsParUnite, echelle, region },
              curseur!,
              continuer,
            );
            if (curseur !== null) return true;
            const bitmap = toile.finir();
            repondre({ tache, rang, image: bitmap }, [bitmap]);
            [suivante, toile] = [suivante + 1, null];
          }
          return false;
        });
        return;
      }
    }
  };
}
