import { act, render, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { carre } from './fixtures/formes';
import { FondCarte, REPOS_MS, type PackDessine } from './FondCarte';
import { entitesParFamille, TOUS_ALLUMES } from './couches.rules';
import type { AtelierImages, DemandeImage } from './atelierImages';
import { cadrage, cadre, zoomerDe, zoomMolette, type EtatVue } from './vue.rules';

// The engine's workers, where a test gives them: none by default, as in jsdom, and the page paints.
const ateliers = vi.hoisted(() => ({ courant: null as AtelierImages | null }));
vi.mock('./atelierImages', () => ({ atelierImages: () => ateliers.courant }));

// 250 features, so that a drawing takes several pieces: points, lines and squares over Niger.
const features = Array.from({ length: 250 }, (_, i) => {
  const [lon, lat] = [0.5 + (i % 25) * 0.6, 12 + Math.floor(i / 25) * 1.1];
  if (i % 3 === 0) return { type: 'Feature', geometry: { type: 'Point', coordinates: [lon, lat] }, properties: {} };
  if (i % 3 === 1) {
    const ligne = [
      [lon, lat],
      [lon + 0.3, lat + 0.2],
    ];
    return { type: 'Feature', geometry: { type: 'LineString', coordinates: ligne }, properties: {} };
  }
  return { type: 'Feature', geometry: { type: 'Polygon', coordinates: [carre(lon, lat, 0.2)] }, properties: {} };
});
const packs: PackDessine[] = [
  { id: 'pack:a', name: 'fond.geojson', features, level: 0, familles: entitesParFamille(features) },
];
const base = cadrage({
  points: [],
  bornes: [0.5, 12, 15.3, 23.1],
  modeVue: 'fond',
  pointFocus: null,
  focusContour: null,
});
const depart: EtatVue = { zoom: 1, decalage: { lat: 0, lon: 0 } };

/** The base map of the test's pack for a view. */
const dessiner = (vue: EtatVue) => <FondCarte packs={packs} interrupteurs={TOUS_ALLUMES} cadre={cadre(base, vue)} />;

/** Time on the fake clock, one frame at a time, so that what a frame or a timer sets is drawn before the next one. */
async function avancer(ms: number) {
  for (let t = 0; t < ms; t += 16) await act(() => vi.advanceTimersByTimeAsync(16));
}

const montre = (conteneur: HTMLElement) =>
  [...conteneur.querySelectorAll<HTMLElement>('.sigFond')].find((boite) => boite.style.visibility === 'visible');

/** The base map as a fresh screen draws it for the view, once all its pieces are drawn. */
async function fraichement(vue: EtatVue) {
  const { container, unmount } = render(
    <FondCarte packs={packs} interrupteurs={TOUS_ALLUMES} cadre={cadre(base, vue)} />,
  );
  await waitFor(() => expect(montre(container)).toBeDefined());
  const boite = montre(container)!;
  const dessin = { html: boite.innerHTML, transform: boite.style.transform };
  unmount();
  return dessin;
}

/**
 * The browser's canvas, which jsdom lacks (a context that draws nothing), on a box 4500 pixels
 * wide, one a view unit; frames and timers on the fake clock.
 */
function toiles() {
  const contexte = { setTransform() {}, beginPath() {}, arc() {}, fill() {}, stroke() {}, drawImage() {} };
  vi.stubGlobal(
    'Path2D',
    class {
      moveTo() {}
      lineTo() {}
      closePath() {}
    },
  );
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(contexte as unknown as RenderingContext);
  vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockReturnValue(4500);
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
}

describe('the base map through a zoom or a pan', () => {
  it.each([
    {
      nom: 'three wheel steps about a point off the centre',
      vue: [0, 1, 2].reduce((v) => zoomMolette(v, base, { deltaY: -100, deltaMode: 0 }, 700, 90), depart),
    },
    { nom: '"−" twice', vue: zoomerDe(zoomerDe(depart, 1 / 1.2), 1 / 1.2) },
    { nom: 'a pan past the reference step', vue: { zoom: 1, decalage: { lat: -30, lon: 60 } } },
  ])('moves the drawing already made, then draws it as a fresh screen would: $nom', async ({ vue }) => {
    const avant = await fraichement(depart);
    const attendu = await fraichement(vue);
    expect(attendu.html).not.toBe(avant.html);

    const { container, rerender } = render(
      <FondCarte packs={packs} interrupteurs={TOUS_ALLUMES} cadre={cadre(base, depart)} />,
    );
    await waitFor(() => expect(montre(container)?.innerHTML).toBe(avant.html));
    rerender(<FondCarte packs={packs} interrupteurs={TOUS_ALLUMES} cadre={cadre(base, vue)} />);
    // During the gesture the shapes already drawn are only moved.
    expect(montre(container)!.innerHTML).toBe(avant.html);
    expect(montre(container)!.style.transform).not.toBe(attendu.transform);

    await waitFor(() => expect(montre(container)!.style.transform).toBe(attendu.transform), { timeout: 3000 });
    expect(montre(container)!.innerHTML).toBe(attendu.html);
    expect(container.querySelectorAll('.sigFond[style*="visible"]')).toHaveLength(1);
  });

  it('makes the next drawing over the one the hidden box holds, changing its shapes where they stand', async () => {
    const [premiere, seconde] = [zoomerDe(depart, 1.2), zoomerDe(depart, 1.44)];
    const attendues = [await fraichement(premiere), await fraichement(seconde)];
    const { container, rerender } = render(
      <FondCarte packs={packs} interrupteurs={TOUS_ALLUMES} cadre={cadre(base, depart)} />,
    );
    const formes = () => [...container.querySelectorAll('.sigFond')].flatMap((b) => [...b.querySelectorAll('*')]);
    await waitFor(() => expect(montre(container)).toBeDefined());
    rerender(<FondCarte packs={packs} interrupteurs={TOUS_ALLUMES} cadre={cadre(base, premiere)} />);
    await waitFor(() => expect(montre(container)!.style.transform).toBe(attendues[0].transform), { timeout: 3000 });
    // One box shows the view at rest; the other still holds the drawing it showed before.
    const avant = formes();

    rerender(<FondCarte packs={packs} interrupteurs={TOUS_ALLUMES} cadre={cadre(base, seconde)} />);
    await waitFor(() => expect(montre(container)!.style.transform).toBe(attendues[1].transform), { timeout: 3000 });
    expect(montre(container)!.innerHTML).toBe(attendues[1].html);
    const apres = formes();
    expect(apres).toHaveLength(avant.length);
    expect(apres.every((forme) => avant.includes(forme))).toBe(true);
  });

  it('shows the drawing the hidden box holds only once the view rests there, after painting it unseen', async () => {
    const premiere = zoomerDe(depart, 1.2);
    const attendues = [await fraichement(depart), await fraichement(premiere)];
    // The frames come from the same clock as the timers.
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    try {
      const { container, rerender } = render(dessiner(depart));
      const boites = () => [...container.querySelectorAll<HTMLElement>('.sigFond')];
      await avancer(2000);
      rerender(dessiner(premiere));
      await avancer(2000);
      expect(montre(container)!.innerHTML === attendues[1].html).toBe(true);
      const [vue, cachee] = [montre(container)!, boites().find((b) => b !== montre(container))!];
      expect(cachee.innerHTML).toBe(attendues[0].html);

      // Back to the first view: the shown drawing is moved; the other is left alone until the view
      // rests, then painted unseen, then shown unchanged.
      const etat = (boite: HTMLElement) =>
        boite.style.visibility === 'visible'
          ? 'montré'
          : boite.classList.contains('sigFondParaissant') &&
              boite.style.contentVisibility === '' &&
              boite.style.visibility === ''
            ? 'peint'
            : boite.style.visibility === 'hidden' && boite.style.contentVisibility === 'hidden'
              ? 'caché'
              : boite.getAttribute('style')!;
      rerender(dessiner(depart));
      const suite: { temps: number; etat: string }[] = [];
      for (let temps = 0; temps < 2000 && etat(cachee) !== 'montré'; temps += 16) {
        await avancer(16);
        suite.push({ temps, etat: etat(cachee) });
      }
      expect(suite.map((s) => s.etat).filter((e, i, tous) => e !== tous[i - 1])).toEqual(['caché', 'peint', 'montré']);
      expect(suite.find((s) => s.etat === 'peint')!.temps).toBeGreaterThanOrEqual(REPOS_MS - 16);
      expect(cachee.style.opacity).toBe('');
      expect(cachee.classList.contains('sigFondParaissant')).toBe(false);
      expect(cachee.innerHTML === attendues[0].html).toBe(true);
      expect(cachee.style.transform).toBe(attendues[0].transform);
      expect(etat(vue)).toBe('caché');
    } finally {
      vi.useRealTimers();
    }
  });

  it('shows an image of the drawing while a zoom scales it, sharp at rest, ready as soon as a drawing is shown', async () => {
    toiles();
    try {
      const { container, rerender } = render(dessiner(depart));
      // For each box that shows an image: whether it is the box on show, and which of its images it shows.
      const enImage = () =>
        [...container.querySelectorAll('.sigFond.sigFondImage')].map((boite) => [
          boite === montre(container),
          [...boite.querySelectorAll('canvas')].findIndex((toile) => toile.classList.contains('sigFondVue')),
        ]);
      // The drawing just made is shown once its image is made, and by it: its shapes are never shown.
      const parImage: boolean[] = [];
      for (let temps = 0; temps < 2000; temps += 16) {
        await avancer(16);
        const boite = montre(container);
        if (boite) parImage.push(boite.classList.contains('sigFondImage'));
      }
      expect(parImage.length).toBeGreaterThan(0);
      expect(parImage.every(Boolean)).toBe(true);
      const premiere = montre(container)!;
      expect(premiere.querySelector('canvas')!.width).toBeGreaterThan(0);

      // At rest, the image at the drawing's own scale, a pixel for each of the screen's, stands in
      // for the shapes, and a pan moves it.
      expect(enImage()).toEqual([[true, 0]]);
      rerender(dessiner({ zoom: 1, decalage: { lat: 0.4, lon: 0.6 } }));
      expect(enImage()).toEqual([[true, 0]]);
      rerender(dessiner(depart));
      await avancer(400);
      const plus = zoomerDe(depart, 1.2);
      rerender(dessiner(plus));
      expect(enImage()).toEqual([[true, 0]]);
      expect(montre(container)).toBe(premiere);
      rerender(dessiner(depart));
      expect(enImage()).toEqual([[true, 0]]);
      rerender(dessiner(plus));

      // At rest, an image of the view at the box's very scale stands in for the shapes until the
      // drawing of the view takes its place, shown at once by its own image; the image at the first
      // drawing's own scale is left as it was, and a zoom back shows it. That image covers the view
      // alone first (900 pixels across, the box being scaled 1.2 times), then half a view around it.
      const avant = premiere.querySelectorAll('canvas')[0].dataset.echelle;
      const nette = () =>
        premiere.classList.contains('sigFondImage') &&
        premiere.style.transform.endsWith(
          ` scale(${premiere.querySelector<HTMLCanvasElement>('canvas.sigFondVue')!.dataset.echelle})`,
        );
      const largeurZoom = () => premiere.querySelectorAll('canvas')[1].width;
      const largeurs = new Set<number>();
      let netteAvant = false;
      for (let temps = 0; temps < 3000 && !netteAvant; temps += 16) {
        if (nette()) largeurs.add(largeurZoom());
        netteAvant ||= nette();
        await avancer(16);
      }
      expect(netteAvant).toBe(true);
      expect(enImage()).toEqual([[true, 1]]);
      expect(premiere.querySelectorAll('canvas')[0].dataset.echelle).toBe(avant);
      const seconde = [...container.querySelectorAll<HTMLElement>('.sigFond')].find((b) => b !== premiere)!;
      const classes: string[] = [];
      for (let temps = 0; temps < 3000 && montre(container) === premiere; temps += 16) {
        classes.push(seconde.className);
        if (nette()) largeurs.add(largeurZoom());
        await avancer(16);
      }
      expect(montre(container)).toBe(seconde);
      expect([...largeurs]).toEqual([900, 1800]);
      expect(classes).not.toContain('sigFond sigFondParaissant');
      expect(enImage()).toEqual([[true, 0]]);
      rerender(dessiner(zoomerDe(plus, 1.2)));
      expect(enImage()).toEqual([[true, 0]]);
    } finally {
      vi.useRealTimers();
      vi.restoreAllMocks();
      vi.unstubAllGlobals();
    }
  });

  it("shows the shapes at rest where an image cannot have a pixel for each of the screen's, and then waits no more for one", async () => {
    toiles();
    // Sixteen screen pixels a view unit: the image of the view alone would pass the pixels allowed.
    vi.stubGlobal('devicePixelRatio', 4);
    try {
      const dessinerAvec = (interrupteurs: typeof TOUS_ALLUMES) => (
        <FondCarte packs={packs} interrupteurs={interrupteurs} cadre={cadre(base, depart)} />
      );
      const { container, rerender } = render(dessinerAvec(TOUS_ALLUMES));
      await avancer(2000);
      expect(montre(container)).toBeDefined();
      expect(montre(container)!.classList.contains('sigFondImage')).toBe(false);
      expect(montre(container)!.querySelector('canvas')!.width).toBeGreaterThan(0);

      // The next drawing is shown in the very frame it is complete.
      rerender(dessinerAvec({ ...TOUS_ALLUMES, afficherLimites: false }));
      const complete = () =>
        [...container.querySelectorAll<HTMLElement>('.sigFond')].find(
          (boite) => boite.querySelectorAll('path').length === 83 && boite.querySelectorAll('circle').length === 84,
        );
      for (let temps = 0; temps < 2000 && !complete(); temps += 16) await avancer(16);
      expect(complete()).toBeDefined();
      expect(complete()).toBe(montre(container));
    } finally {
      vi.useRealTimers();
      vi.restoreAllMocks();
      vi.unstubAllGlobals();
    }
  });

  it("asks the workers for the zoom's sharp image at each step, before the view rests, the last step's in place of the one before", async () => {
    toiles();
    // Workers that hold every feature, and give each image once the test hands it over.
    const demandes: { demande: DemandeImage; donner: () => void }[] = [];
    const arreter = vi.fn();
    ateliers.courant = {
      pret: () => true,
      preparer: () => {},
      arreter,
      peindre: (demande: DemandeImage) =>
        new Promise((resoudre) => {
          const image = { width: demande.largeur, height: demande.hauteur } as ImageBitmap;
          demandes.push({ demande, donner: () => resoudre(image) });
        }),
    } as unknown as AtelierImages;
    try {
      const { container, rerender } = render(dessiner(depart));
      const donnerTout = () => demandes.splice(0).forEach(({ donner }) => donner());
      for (let temps = 0; temps < 2000; temps += 16) {
        donnerTout();
        await avancer(16);
      }
      expect(montre(container)?.classList.contains('sigFondImage')).toBe(true);

      const plus = zoomerDe(depart, 1.2);
      rerender(dessiner(plus));
      await avancer(16);
      expect(demandes.map(({ demande }) => demande.echelle)).toEqual([1.2]);
      rerender(dessiner(zoomerDe(plus, 1.2)));
      await avancer(16);
      expect(arreter).toHaveBeenCalled();
      expect(demandes.at(-1)!.demande.echelle).toBeCloseTo(1.44);
      // Given before the view rests, it is the sharp map at once.
      demandes.at(-1)!.donner();
      await avancer(16);
      const boite = montre(container)!;
      const vue = boite.querySelector<HTMLCanvasElement>('canvas.sigFondVue');
      expect(Number(vue?.dataset.echelle)).toBeCloseTo(1.44);
      expect(boite.style.transform).toContain(`scale(${vue!.dataset.echelle})`);
    } finally {
      ateliers.courant = null;
      vi.useRealTimers();
      vi.restoreAllMocks();
      vi.unstubAllGlobals();
    }
  });

  it('draws a change of switches at once, without the shapes switched off', async () => {
    const { container, rerender } = render(
      <FondCarte packs={packs} interrupteurs={TOUS_ALLUMES} cadre={cadre(base, depart)} />,
    );
    await waitFor(() => expect(montre(container)).toBeDefined());
    rerender(
      <FondCarte
        packs={packs}
        interrupteurs={{ ...TOUS_ALLUMES, afficherLimites: false }}
        cadre={cadre(base, depart)}
      />,
    );
    expect(container.querySelectorAll('path[fill="#dce9da"]')).toHaveLength(0);
    await waitFor(() => expect(montre(container)?.querySelectorAll('path')).toHaveLength(83));
    expect(montre(container)!.querySelectorAll('circle')).toHaveLength(84);
  });
});
