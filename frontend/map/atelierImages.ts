// Base-map images painted by workers side by side, each a band of the image, off the page's
// thread: the page keeps answering input while an image of tens of thousands of shapes is painted.
// The workers are sent the geometries of a plan's layers once, a slice at a time; until a plan's
// are all sent, or where the engine has no workers with canvases, the page paints its images.
import { champ } from '../data/champs';
import type { CoucheImage, Region } from './imageFond';
import type { CoucheEnvoyee, MessagePeintre, ReponsePeintre } from './peintreImages';
import Peintre from './peintreImages.worker?worker&inline';
import { memeCadre, type Cadre } from './vue.rules';

/** An image to paint: `largeur` × `hauteur` pixels over `region`, `k` pixels a view unit. */
export interface DemandeImage {
  couches: readonly CoucheImage[];
  reference: Cadre;
  pixelsParUnite: number;
  echelle: number;
  region: Region;
  largeur: number;
  hauteur: number;
  k: number;
}

/** How many workers, and how to start one: a test stands in for them. */
export interface Ouvriers {
  nombre: number;
  creer: () => Worker;
}

// A slice of a layer's features sent at once: a few milliseconds of the page's time to write out.
const ENVOI = 1000;
const BANDES_PAR_PEINTRE = 3;

interface Attente {
  tache: number;
  largeur: number;
  hauteur: number;
  /** Once sent to be put together, the bands' images are another thread's: letting them go does nothing. */
  bandes: { haut: number; image: ImageBitmap | null }[];
  resoudre: (image: ImageBitmap | null) => void;
}

export class AtelierImages {
  private readonly peintres: Worker[];
  private readonly ids = new WeakMap<readonly unknown[], number>();
  private prochainId = 1;
  /** The layers sent or being sent, by id: true once every feature of it is. */
  private readonly envoyees = new Map<number, boolean>();
  private envois: { id: number; features: readonly unknown[]; debut: number }[] = [];
  private recentes: number[][] = [];
  private casse = false;
  private tache = 0;
  private attente: Attente | null = null;
  /** The layers and frames of the last two images the page painted, whose paths the workers build once they hold the layers. */
  private aPreparer: { couches: readonly CoucheImage[]; reference: Cadre }[] = [];

  constructor(ouvriers: Ouvriers) {
    this.peintres = Array.from({ length: ouvriers.nombre }, () => {
      const peintre = ouvriers.creer();
      peintre.onmessage = (evenement: MessageEvent<ReponsePeintre>) => this.recevoir(evenement.data);
      peintre.onerror = () => this.abandonner();
      return peintre;
    });
  }

  private idDe(features: readonly unknown[]): number {
    let id = this.ids.get(features);
    if (id === undefined) {
      id = this.prochainId++;
      this.ids.set(features, id);
    }
    return id;
  }

  private poster(message: MessagePeintre) {
    for (const peintre of this.peintres) peintre.postMessage(message);
  }

  /** Whether the workers hold every feature of these layers, and can paint. */
  pret(couches: readonly CoucheImage[]): boolean {
    return !this.casse && couches.every(({ features }) => this.envoyees.get(this.idDe(features)) === true);
  }

  /**
   * Sends the workers the features of these layers that they lack, a slice a task; they keep those
   * of the last two sets of layers prepared, and forget the others.
   */
  preparer(couches: readonly CoucheImage[], reference: Cadre) {
    if (this.casse) return;
    this.aPreparer = [
      { couches, reference },
      ...this.aPreparer.filter((image) => !memeCadre(image.reference, reference)).slice(0, 1),
    ];
    const ids = couches.map(({ features }) => this.idDe(features));
    const [derniere] = this.recentes;
    if (!derniere || derniere.length !== ids.length || derniere.some((id, rang) => id !== ids[rang])) {
      this.recentes = [ids, ...this.recentes.slice(0, 1)];
      const gardees = new Set(this.recentes.flat());
      for (const id of [...this.envoyees.keys()].filter((id) => !gardees.has(id))) {
        this.envoyees.delete(id);
        this.poster({ type: 'oublier', couche: id });
      }
      this.envois = this.envois.filter(({ id }) => gardees.has(id));
    }
    const enAttente = this.envois.length > 0;
    couches.forEach(({ features }, rang) => {
      if (this.envoyees.has(ids[rang])) return;
      this.envoyees.set(ids[rang], false);
      this.envois.push({ id: ids[rang], features, debut: 0 });
    });
    if (!enAttente && this.envois.length > 0) setTimeout(() => this.envoyer(), 0);
  }

  private envoyer() {
    const envoi = this.envois[0];
    if (!envoi || this.casse) return;
    const { id, features, debut } = envoi;
    const fin = Math.min(features.length, debut + ENVOI);
    let texte: string;
    try {
      texte = JSON.stringify(features.slice(debut, fin).map((entite) => ({ geometry: champ(entite, 'geometry') })));
    } catch {
      this.abandonner();
      return;
    }
    this.poster({ type: 'entites', couche: id, texte });
    envoi.debut = fin;
    if (fin >= features.length) {
      this.envois.shift();
      this.envoyees.set(id, true);
    }
    if (this.envois.length > 0) {
      setTimeout(() => this.envoyer(), 0);
      return;
    }
    const preparations = this.aPreparer
      .filter(({ couches }) => this.pret(couches))
      .map(({ couches, reference }) => ({ couches: this.couchesEnvoyees(couches), reference }));
    this.aPreparer = [];
    if (preparations.length > 0) this.poster({ type: 'preparer', preparations });
  }

  private couchesEnvoyees(couches: readonly CoucheImage[]): CoucheEnvoyee[] {
    return couches.map(({ features, style }) => ({ couche: this.idDe(features), style }));
  }

  /**
   * Paints the image, each worker a band of its rows, and gives it whole, put together by a
   * worker too; null when a worker failed, after which the page paints its images itself. An image
   * stopped is never given.
   */
  peindre(demande: DemandeImage): Promise<ImageBitmap | null> {
    this.arreter();
    const tache = ++this.tache;
    const { couches, reference, pixelsParUnite, echelle, region, largeur, hauteur, k } = demande;
    // Bands a few times as many as the workers, taken in turn: each worker gets some of the
    // view's middle, where the shapes are thickest.
    const nombre = this.peintres.length * BANDES_PAR_PEINTRE;
    const pas = Math.ceil(hauteur / nombre);
    const bandes = Array.from({ length: Math.ceil(hauteur / pas) }, (_, rang) => {
      const [haut, lignes] = [rang * pas, Math.min(pas, hauteur - rang * pas)];
      const zone = { x: region.x, y: region.y + haut / k, largeur: region.largeur, hauteur: lignes / k };
      return { haut, bande: { rang, largeur, hauteur: lignes, k, region: zone } };
    });
    const envoyees = this.couchesEnvoyees(couches);
    return new Promise((resoudre) => {
      this.peintres.forEach((peintre, rang) => {
        const siennes = bandes.filter((_, n) => n % this.peintres.length === rang).map(({ bande }) => bande);
        if (siennes.length === 0) return;
        peintre.postMessage({
          type: 'peindre',
          tache,
          couches: envoyees,
          reference,
          pixelsParUnite,
          echelle,
          bandes: siennes,
        } satisfies MessagePeintre);
      });
      const attendues = bandes.map(({ haut }) => ({ haut, image: null }));
      this.attente = { tache, largeur, hauteur, bandes: attendues, resoudre };
    });
  }

  /** Stops the image being painted; it is never given. */
  arreter() {
    if (!this.attente) return;
    this.attente.bandes.forEach(({ image }) => image?.close());
    this.attente = null;
    this.poster({ type: 'arreter' });
  }

  private recevoir(reponse: ReponsePeintre) {
    const attente = this.attente;
    if ('erreur' in reponse) {
      if (attente?.tache === reponse.tache) this.abandonner();
      return;
    }
    if (attente?.tache !== reponse.tache) {
      reponse.image.close();
      return;
    }
    if (reponse.rang === null) {
      this.attente = null;
      attente.resoudre(reponse.image);
      return;
    }
    attente.bandes[reponse.rang].image = reponse.image;
    if (attente.bandes.some(({ image }) => image === null)) return;
    // Put together off the page's thread too: drawing millions of pixels takes it tens of milliseconds.
    const bandes = attente.bandes.map(({ haut, image }) => ({ haut, image: image! }));
    const { tache, largeur, hauteur } = attente;
    this.peintres[0].postMessage({ type: 'assembler', tache, largeur, hauteur, bandes } satisfies MessagePeintre, {
      transfer: bandes.map(({ image }) => image),
    });
  }

  /** A worker failed: the page paints its images from now on. */
  private abandonner() {
    this.casse = true;
    this.envois = [];
    const attente = this.attente;
    this.attente = null;
    attente?.bandes.forEach(({ image }) => image?.close());
    attente?.resoudre(null);
    for (const peintre of this.peintres) peintre.terminate();
  }
}

let atelier: AtelierImages | null | undefined;

/** The page's workshop of painters, made at the first image; null where the engine has no workers that paint. */
export function atelierImages(): AtelierImages | null {
  if (atelier !== undefined) return atelier;
  atelier = null;
  if (typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function') return null;
  try {
    // A worker a core, less the page's own and the compositor's; four at most.
    const nombre = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 2));
    atelier = new AtelierImages({
      nombre,
      creer: () => new Peintre(),
    });
  } catch {
    atelier = null;
  }
  return atelier;
}
