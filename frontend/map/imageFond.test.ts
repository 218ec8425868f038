import { createElement } from 'react';
import { render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CoucheGeoJson } from './CoucheGeoJson';
import type { StyleCouche } from './traits';
import { AtelierImages, type Ouvriers } from './atelierImages';
import { peindre } from './imageFond';
import { peintre, type MessagePeintre } from './peintreImages';
import type { Cadre } from './vue.rules';

// One degree is one view unit across and down, centred on (450, 215).
const CADRE: Cadre = { centerLat: 0, centerLon: 0, rangeLat: 165, rangeLon: 360 };
// Screen pixels per unit of the drawing: strokes are that many times thinner in its units.
const PIXELS = 2;

const entite = (geometry: unknown) => ({ type: 'Feature', geometry, properties: {} });
const FEATURES = [
  entite({
    type: 'Polygon',
    coordinates: [
      [
        [0, 0],
        [10, 0],
        [10, 10],
        [0, 0],
      ],
      [
        [2, 2],
        [3, 2],
        [3, 3],
      ],
    ],
  }),
  entite(null),
  entite({ type: 'MultiPoint', coordinates: [[1, 2], 'x', [3, 4]] }),
  entite({
    type: 'LineString',
    coordinates: [
      [-5, 5],
      [5, -5],
    ],
  }),
  { type: 'Feature' },
  entite({ type: 'Point', coordinates: [7, 8] }),
  entite({ type: 'GeometryCollection', geometries: [] }),
  entite({
    type: 'MultiPolygon',
    coordinates: [
      [
        [
          [20, 20],
          [30, 20],
          [30, 30],
          [20, 20],
        ],
      ],
    ],
  }),
  'pas un objet',
];

/** A path that writes what it is given as SVG path data: a stand-in for the browser's Path2D. */
class CheminTexte {
  d = '';
  moveTo(x: number, y: number) {
    this.d += `${this.d === '' ? '' : ' '}M${x},${y}`;
  }
  lineTo(x: number, y: number) {
    this.d += ` L${x},${y}`;
  }
  closePath() {
    this.d += ' Z';
  }
}

/** The 2D context calls that draw, as the shapes they give: a stand-in for the browser's canvas. */
function contexteEnregistreur() {
  const traces: unknown[] = [];
  let centre: number[] = [];
  const contexte = {
    fillStyle: '',
    strokeStyle: '',
    lineWidth: 1,
    miterLimit: 10,
    globalAlpha: 1,
    beginPath() {},
    arc(x: number, y: number, r: number) {
      centre = [x, y, r];
    },
    fill(chemin?: { d: string }, regle?: string) {
      if (!chemin) traces.push({ cercle: centre, fill: contexte.fillStyle });
      else traces.push({ d: chemin.d, regle, fill: contexte.fillStyle, opacite: contexte.globalAlpha });
    },
    stroke(chemin: { d: string }) {
      traces.push({
        d: chemin.d,
        stroke: contexte.strokeStyle,
        largeur: contexte.lineWidth,
        mitre: contexte.miterLimit,
      });
    },
  };
  return { contexte: contexte as unknown as CanvasRenderingContext2D, traces };
}

/** The same shapes as the SVG drawing gives them, in its order, its points scaled for a drawing shown `echelle` times larger. */
function formesSvg(style: StyleCouche, echelle: number) {
  const { container } = render(
    createElement('svg', null, createElement(CoucheGeoJson, { features: FEATURES, style, ...CADRE })),
  );
  return [...container.querySelectorAll('circle, path')].flatMap((forme): unknown[] => {
    const a = (nom: string) => forme.getAttribute(nom);
    if (forme.tagName === 'circle') return [{ cercle: [+a('cx')!, +a('cy')!, +a('r')! / echelle], fill: a('fill') }];
    // Its corners mitred as far as SVG's default miter limit lets them.
    const trait = {
      d: a('d'),
      stroke: a('stroke'),
      largeur: +a('stroke-width')! / PIXELS,
      mitre: +(a('stroke-miterlimit') ?? 4),
    };
    if (a('fill') === 'none') return [trait];
    return [{ d: a('d'), regle: a('fill-rule'), fill: a('fill'), opacite: +a('fill-opacity')! }, trait];
  });
}

afterEach(() => vi.unstubAllGlobals());

describe('the image of the base map', () => {
  it.each<{ style: StyleCouche; echelle: number }>([
    { style: 'base', echelle: 1 },
    { style: 'admin', echelle: 1 },
    { style: 'base', echelle: 2.5 },
  ])(
    'paints the shapes of the SVG drawing, in its order: style $style, shown $echelle times larger',
    ({ style, echelle }) => {
      vi.stubGlobal('Path2D', CheminTexte);
      const { contexte, traces } = contexteEnregistreur();
      const couches = [{ features: FEATURES, style }];
      const taille = { pixelsParUnite: PIXELS, echelle };
      expect(peindre(contexte, couches, CADRE, taille, { couche: 0, entite: 0 }, () => true)).toBeNull();
      expect(traces).toEqual(formesSvg(style, echelle));
    },
  );

  it('passes over only the features that paint nothing in the region the image covers', () => {
    vi.stubGlobal('Path2D', CheminTexte);
    // The region spans longitudes -10 to 10 and latitudes -10 to 15; the multipolygon lies 10 units
    // east of it, the added point 2 units east, within its radius and the strokes' reach. The
    // geometry collection's empty path paints nothing either way.
    const region = { x: 440, y: 200, largeur: 20, hauteur: 25 };
    const pres = entite({ type: 'Point', coordinates: [12, 5] });
    const [vide, loin] = [FEATURES[6], FEATURES[7]];
    const taille = { pixelsParUnite: PIXELS, echelle: 1 };
    const decoupe = contexteEnregistreur();
    const couches = [{ features: [...FEATURES, pres], style: 'base' as const }];
    peindre(decoupe.contexte, couches, CADRE, { ...taille, region }, { couche: 0, entite: 0 }, () => true);
    const attendu = contexteEnregistreur();
    const proches = [{ features: [...FEATURES.filter((f) => f !== loin && f !== vide), pres], style: 'base' as const }];
    peindre(attendu.contexte, proches, CADRE, taille, { couche: 0, entite: 0 }, () => true);
    expect(decoupe.traces).toEqual(attendu.traces);
    expect(decoupe.traces.length).toBeGreaterThan(5);
  });

  it('stops where it is told to and goes on from there, across layers', () => {
    vi.stubGlobal('Path2D', CheminTexte);
    const couches = [
      { features: FEATURES, style: 'base' as const },
      { features: FEATURES, style: 'admin' as const },
    ];
    const entier = contexteEnregistreur();
    const taille = { pixelsParUnite: PIXELS, echelle: 1 };
    peindre(entier.contexte, couches, CADRE, taille, { couche: 0, entite: 0 }, () => true);

    const parPas = contexteEnregistreur();
    let curseur: ReturnType<typeof peindre> = { couche: 0, entite: 0 };
    const curseurs = [];
    while (curseur !== null) {
      let permis = 3;
      curseur = peindre(parPas.contexte, couches, CADRE, taille, curseur, () => permis-- > 0);
      curseurs.push(curseur);
    }
    expect(curseurs.slice(0, 3)).toEqual([
      { couche: 0, entite: 3 },
      { couche: 0, entite: 6 },
      { couche: 1, entite: 0 },
    ]);
    expect(parPas.traces).toEqual(entier.traces);
  });
});

/** Workers that run the painter in this thread, each message a task of its own, as a copy. */
function ouvriersFactices(nombre: number, { sansToile = false } = {}) {
  const peintres: { termine: boolean }[] = [];
  const bandes: { largeur: number; hauteur: number; transformation: number[]; traces: unknown[] }[] = [];
  const images: { width: number; height: number; close: () => void; fermee: boolean }[] = [];
  const poses: [unknown, number, number][] = [];
  class Factice {
    onmessage: ((evenement: { data: unknown }) => void) | null = null;
    onerror: (() => void) | null = null;
    etat = { termine: false };
    traiter = peintre(
      (reponse) => setTimeout(() => this.onmessage?.({ data: reponse }), 0),
      (largeur, hauteur) => {
        if (sansToile) return null;
        const { contexte, traces } = contexteEnregistreur();
        const bande = { largeur, hauteur, transformation: [] as number[], traces };
        bandes.push(bande);
        Object.assign(contexte, {
          setTransform: (...t: number[]) => (bande.transformation = t),
          drawImage: (...pose: [unknown, number, number]) => poses.push(pose),
        });
        const image = { width: largeur, height: hauteur, fermee: false, close: () => (image.fermee = true) };
        images.push(image);
        return {
          contexte: contexte as unknown as OffscreenCanvasRenderingContext2D,
          finir: () => image as unknown as ImageBitmap,
        };
      },
      (suite) => setTimeout(suite, 0),
    );
    constructor() {
      peintres.push(this.etat);
    }
    postMessage(message: MessagePeintre) {
      // Images are handed over as they are, as a transfer does.
      const copie = message.type === 'assembler' ? message : structuredClone(message);
      setTimeout(() => this.traiter(copie), 0);
    }
    terminate() {
      this.etat.termine = true;
    }
  }
  const ouvriers: Ouvriers = { nombre, creer: () => new Factice() as unknown as Worker };
  return { ouvriers, peintres, bandes, images, poses };
}

describe('the image painted by workers', () => {
  // More features than one slice sends: the workers get them in several.
  const BEAUCOUP = Array.from({ length: 2500 }, (_, rang) => FEATURES[rang % FEATURES.length]);
  const COUCHES = [{ features: BEAUCOUP, style: 'admin' as const }];
  const REGION = { x: 430, y: 190, largeur: 40, hauteur: 30 };
  const DEMANDE = { couches: COUCHES, reference: CADRE, pixelsParUnite: PIXELS, echelle: 1, region: REGION };

  it('is painted in bands across the workers once they hold every feature, each band as the page paints it, and put together', async () => {
    vi.useFakeTimers();
    let chemins = 0;
    vi.stubGlobal(
      'Path2D',
      class extends CheminTexte {
        constructor() {
          super();
          chemins += 1;
        }
      },
    );
    const { ouvriers, bandes, images, poses } = ouvriersFactices(2);
    const atelier = new AtelierImages(ouvriers);
    expect(atelier.pret(COUCHES)).toBe(false);
    atelier.preparer(COUCHES, CADRE);
    vi.runOnlyPendingTimers();
    expect(atelier.pret(COUCHES)).toBe(false);
    vi.runAllTimers();
    expect(atelier.pret(COUCHES)).toBe(true);
    // The workers built the paths of the frame the page asked for: painting builds none.
    const prepares = chemins;
    expect(prepares).toBeGreaterThan(0);

    const promesse = atelier.peindre({ ...DEMANDE, largeur: 80, hauteur: 60, k: 2 });
    vi.runAllTimers();
    const toile = await promesse;
    expect(chemins).toBe(prepares);
    expect([toile?.width, toile?.height]).toEqual([80, 60]);
    // Six bands of ten rows, taken in turn by the two workers, each over its rows of the region,
    // then put together on a canvas of the image's size.
    const peintes = bandes.filter(({ transformation }) => transformation.length > 0);
    expect(peintes.map(({ largeur, hauteur }) => [largeur, hauteur])).toEqual(Array(6).fill([80, 10]));
    const parHaut = [...peintes].sort((a, b) => b.transformation[5] - a.transformation[5]);
    parHaut.forEach((bande, rang) => {
      const region = { ...REGION, y: REGION.y + rang * 5, hauteur: 5 };
      expect(bande.transformation).toEqual([2, 0, 0, 2, -REGION.x * 2, -region.y * 2]);
      const page = contexteEnregistreur();
      peindre(
        page.contexte,
        COUCHES,
        CADRE,
        { pixelsParUnite: PIXELS, echelle: 1, region },
        { couche: 0, entite: 0 },
        () => true,
      );
      expect(bande.traces).toEqual(page.traces);
    });
    expect(parHaut.some((bande) => bande.traces.length > 0)).toBe(true);
    expect(poses.map(([, , y]) => y)).toEqual([0, 10, 20, 30, 40, 50]);
    expect(poses.map(([image]) => image)).toEqual(parHaut.map((bande) => images[bandes.indexOf(bande)]));
    expect(images.filter((image) => image !== toile).every((image) => image.fermee)).toBe(true);
    vi.useRealTimers();
  });

  it('gives nothing of an image stopped or replaced, and lets its bands go', async () => {
    vi.useFakeTimers();
    vi.stubGlobal('Path2D', CheminTexte);
    const { ouvriers, images, poses } = ouvriersFactices(2);
    const atelier = new AtelierImages(ouvriers);
    atelier.preparer(COUCHES, CADRE);
    vi.runAllTimers();
    let premiereDonnee = false;
    void atelier.peindre({ ...DEMANDE, largeur: 80, hauteur: 60, k: 2 }).then(() => (premiereDonnee = true));
    vi.advanceTimersByTime(0);
    const seconde = atelier.peindre({ ...DEMANDE, largeur: 40, hauteur: 30, k: 1 });
    vi.runAllTimers();
    const toile = await seconde;
    expect([toile?.width, toile?.height]).toEqual([40, 30]);
    expect(premiereDonnee).toBe(false);
    expect(poses.every(([image]) => (image as { width: number }).width === 40)).toBe(true);
    const bandesLachees = () => images.filter((image) => image !== toile).every((image) => image.fermee);
    expect(bandesLachees()).toBe(true);

    void atelier.peindre({ ...DEMANDE, largeur: 80, hauteur: 60, k: 2 }).then(() => (premiereDonnee = true));
    atelier.arreter();
    vi.runAllTimers();
    await Promise.resolve();
    expect(premiereDonnee).toBe(false);
    expect(bandesLachees()).toBe(true);
    vi.useRealTimers();
  });

  it('leaves the images to the page once a worker cannot paint', async () => {
    vi.useFakeTimers();
    vi.stubGlobal('Path2D', CheminTexte);
    const { ouvriers, peintres } = ouvriersFactices(2, { sansToile: true });
    const atelier = new AtelierImages(ouvriers);
    atelier.preparer(COUCHES, CADRE);
    vi.runAllTimers();
    const promesse = atelier.peindre({ ...DEMANDE, largeur: 80, hauteur: 60, k: 2 });
    vi.runAllTimers();
    expect(await promesse).toBeNull();
    expect(atelier.pret(COUCHES)).toBe(false);
    expect(peintres.every((etat) => etat.termine)).toBe(true);
    vi.useRealTimers();
  });
});
