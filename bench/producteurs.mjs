// The producers' register of the benchmarks: always the same records for a given count, newest
// first as the screen stores them.
function generateur(graine) {
  let etat = graine >>> 0;
  return () => {
    etat = (etat * 1664525 + 1013904223) >>> 0;
    return etat / 2 ** 32;
  };
}

const REGIONS = ['Agadez', 'Diffa', 'Dosso', 'Maradi', 'Niamey', 'Tahoua', 'Tillabéri', 'Zinder'];
const PRODUCTIONS = ['Céréales', 'Maraîchage', 'Riziculture', 'Arboriculture', 'Élevage', 'Agro-pastoral', 'Autre'];
const PRENOMS = ['Aïcha', 'Ibrahim', 'Mariama', 'Moussa', 'Fatouma', 'Abdou', 'Hadiza', 'Issoufou'];
const NOMS = ['Garba', 'Issa', 'Mahamadou', 'Souley', 'Abdoulaye', 'Hamani', 'Oumarou', 'Saidou'];
const choix = (aleatoire, liste) => liste[Math.floor(aleatoire() * liste.length)];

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

/** Median and 95th percentile of a list of numbers. */
export function statistiques(valeurs) {
  const tri = valeurs.filter(Number.isFinite).sort((x, y) => x - y);
  if (tri.length === 0) return { mediane: NaN, p95: NaN, max: NaN };
  const rang = (p) => tri[Math.min(tri.length - 1, Math.ceil(p * tri.length) - 1)];
  return { mediane: tri[Math.floor(tri.length / 2)], p95: rang(0.95), max: tri[tri.length - 1] };
}
