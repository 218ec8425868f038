// The producers' register of the benchmarks (always the same records for a given count, newest
// first as the screen stores them), and what the benchmarks of its search measure in the page.
import { NOMS, PRENOMS, REGIONS, choix, generateur } from './installation.mjs';

const PRODUCTIONS = ['Céréales', 'Maraîchage', 'Riziculture', 'Arboriculture', 'Élevage', 'Agro-pastoral', 'Autre'];

export const CLE_PRODUCTEURS = 'tivoro-producteurs-v1';

export function producteurs(nombre) {
  const a = generateur(7);
  return Array.from({ length: nombre }, (_, i) => ({
    nom: choix(a, NOMS),
    prenom: choix(a, PRENOMS),
    sexe: a() < 0.4 ? 'Femme' : 'Homme',
    categorieAge: a() < 0.3 ? 'Jeune' : 'Adulte',
    telephone: `+227 9${Math.floor(a() * 1e7)}`,
    region: choix(a, REGIONS),
    commune: `Commune ${Math.floor(a() * 200)}`,
    village: `Village ${Math.floor(a() * 900)}`,
    production: choix(a, PRODUCTIONS),
    statut: a() < 0.9 ? 'Actif' : 'Inactif',
    id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
    code: `PRO-${String(i + 1).padStart(4, '0')}`,
    createdAt: '2025-06-01T08:30:00.000Z',
  })).reverse();
}

/**
 * Runs in the page (sent as source text), in Chromium or the window: records in `window.__mesures`,
 * from each keydown: "table" once the input event has been handled and the table laid out (the
 * root view renders it before the event's other listeners run); "image" at the first task after
 * the next animation frame, once that frame's layout and painting have been done; "suivante" at
 * the animation frame after, which comes only once the web view has put that frame on screen.
 * When the web view composites (a GPU, or Chromium), the layers are painted on other threads after
 * "image": only "suivante" then includes all the drawing, and it compares the two drawing modes.
 */
export function MESURER_FRAPPES() {
  const mesures = [];
  window.__mesures = mesures;
  document.addEventListener(
    'keydown',
    () => {
      const debut = performance.now();
      const mesure = { requete: '', lignes: 0, table: 0, image: 0, suivante: 0 };
      mesures.push(mesure);
      document.addEventListener(
        'input',
        () => {
          void document.body.offsetHeight;
          mesure.table = performance.now() - debut;
          mesure.requete = document.activeElement?.value ?? '';
          mesure.lignes = document.querySelectorAll('tbody tr:not([aria-hidden])').length;
        },
        { once: true },
      );
      requestAnimationFrame(() => {
        setTimeout(() => (mesure.image = performance.now() - debut));
        requestAnimationFrame(() => (mesure.suivante = performance.now() - debut));
      });
    },
    true,
  );
}

/** Median, 95th percentile and maximum of a list of numbers (those that are finite). */
export function statistiques(valeurs) {
  const tri = valeurs.filter(Number.isFinite).sort((x, y) => x - y);
  if (tri.length === 0) return { mediane: NaN, p95: NaN, max: NaN };
  const rang = (p) => tri[Math.min(tri.length - 1, Math.ceil(p * tri.length) - 1)];
  return { mediane: rang(0.5), p95: rang(0.95), max: tri[tri.length - 1] };
}
