// The producers' register of the benchmarks: always the same records for a given count, newest
// first as the screen stores them.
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

/** Median, 95th percentile and maximum of a list of numbers (those that are finite). */
export function statistiques(valeurs) {
  const tri = valeurs.filter(Number.isFinite).sort((x, y) => x - y);
  if (tri.length === 0) return { mediane: NaN, p95: NaN, max: NaN };
  const rang = (p) => tri[Math.min(tri.length - 1, Math.ceil(p * tri.length) - 1)];
  return { mediane: rang(0.5), p95: rang(0.95), max: tri[tri.length - 1] };
}
