// The large installation of the benchmarks: producers, farms, harvests, stock articles, movements
// and finance entries, made from a fixed seed and scaled to a size by the web view's count.

/** The size of the large installation, in bytes by the web view's count (its quota is 5 MiB). */
export const TAILLE_INSTALLATION = 4_500_000;

// The web view counts one byte per character when every character of a value is at most
// U+00FF, two bytes per character for the whole value otherwise; keys count the same way.
export function coutWebView(texte) {
  for (let i = 0; i < texte.length; i += 1) if (texte.charCodeAt(i) > 0xff) return texte.length * 2;
  return texte.length;
}

/** A seeded generator of numbers in [0, 1). */
export function generateur(graine) {
  let etat = graine >>> 0;
  return () => {
    etat = (etat * 1664525 + 1013904223) >>> 0;
    return etat / 2 ** 32;
  };
}

export const REGIONS = ['Agadez', 'Diffa', 'Dosso', 'Maradi', 'Niamey', 'Tahoua', 'Tillabéri', 'Zinder'];
const CULTURES = ['Mil', 'Sorgho', 'Maïs', 'Riz', 'Niébé', 'Arachide', 'Oignon', 'Tomate', 'Sésame'];
export const PRENOMS = ['Aïcha', 'Ibrahim', 'Mariama', 'Moussa', 'Fatouma', 'Abdou', 'Hadiza', 'Issoufou'];
export const NOMS = ['Garba', 'Issa', 'Mahamadou', 'Souley', 'Abdoulaye', 'Hamani', 'Oumarou', 'Saidou'];

function uuid(aleatoire) {
  const hex = () => Math.floor(aleatoire() * 16).toString(16);
  return Array.from({ length: 32 }, hex)
    .join('')
    .replace(/^(.{8})(.{4})(.{4})(.{4})/, '$1-$2-$3-$4-');
}

const code = (prefixe, n) => `${prefixe}-${String(n).padStart(4, '0')}`;
const date = (aleatoire, annee) =>
  `${annee}-${String(1 + Math.floor(aleatoire() * 12)).padStart(2, '0')}-${String(1 + Math.floor(aleatoire() * 28)).padStart(2, '0')}`;
const horodatage = (aleatoire, annee) => `${date(aleatoire, annee)}T08:30:00.000Z`;
export const choix = (aleatoire, liste) => liste[Math.floor(aleatoire() * liste.length)];

export function installation(facteur) {
  const a = generateur(42);
  const annee = new Date().getFullYear();
  const nombre = (base) => Math.max(1, Math.round(base * facteur));
  const producteurs = Array.from({ length: nombre(2000) }, (_, i) => ({
    id: uuid(a),
    code: code('PRO', i + 1),
    createdAt: horodatage(a, annee - 1),
    nom: choix(a, NOMS),
    prenom: choix(a, PRENOMS),
    sexe: a() < 0.4 ? 'Femme' : 'Homme',
    categorieAge: a() < 0.3 ? 'Jeune' : 'Adulte',
    telephone: `+227 9${Math.floor(a() * 1e7)}`,
    region: choix(a, REGIONS),
    commune: `Commune ${Math.floor(a() * 200)}`,
    village: `Village ${Math.floor(a() * 900)}`,
    production: 'Céréales',
    statut: a() < 0.9 ? 'Actif' : 'Inactif',
  })).reverse();
  const exploitations = Array.from({ length: nombre(2000) }, (_, i) => ({
    id: uuid(a),
    code: code('EXP', i + 1),
    createdAt: horodatage(a, annee - 1),
    nom: `Exploitation ${choix(a, NOMS)} ${i + 1}`,
    producteurId: choix(a, producteurs).id,
    type: 'Individuelle',
    region: choix(a, REGIONS),
    departement: `Département ${Math.floor(a() * 60)}`,
    commune: `Commune ${Math.floor(a() * 200)}`,
    village: `Village ${Math.floor(a() * 900)}`,
    superficie: Math.round(a() * 200) / 10,
    orientation: 'Céréales',
    statut: a() < 0.9 ? 'Active' : 'Inactive',
  })).reverse();
  const recoltes = Array.from({ length: nombre(4000) }, (_, i) => ({
    id: uuid(a),
    code: code('REC', i + 1),
    createdAt: horodatage(a, annee),
    producteurId: choix(a, producteurs).id,
    exploitationId: choix(a, exploitations).id,
    culture: choix(a, CULTURES),
    parcelleId: '',
    cultureId: '',
    dateRecolte: date(a, a() < 0.5 ? annee : annee - 1),
    quantite: Math.round(a() * 5000),
    unite: a() < 0.8 ? 'kg' : 'sacs',
    prixVente: 150 + Math.round(a() * 300),
    observations: 'Récolte pesée au magasin',
  })).reverse();
  const articlesStock = Array.from({ length: nombre(500) }, (_, i) => ({
    id: uuid(a),
    code: code('STK', i + 1),
    createdAt: horodatage(a, annee),
    produit: choix(a, CULTURES),
    categorie: a() < 0.7 ? 'Récolte' : 'Intrant',
    quantite: Math.round(a() * 10000),
    unite: choix(a, ['kg', 'tonnes', 'sacs', 'unités']),
    emplacement: 'Magasin principal',
    seuilAlerte: Math.round(a() * 500),
    observations: 'Lot contrôlé',
  })).reverse();
  const mouvementsStock = Array.from({ length: nombre(6000) }, () => {
    const article = choix(a, articlesStock);
    const avant = Math.round(a() * 10000);
    const quantite = Math.round(a() * 500);
    return {
      id: uuid(a),
      stockId: article.id,
      stockCode: article.code,
      produit: article.produit,
      type: 'Entrée',
      quantite,
      avant,
      apres: avant + quantite,
      motif: 'Réception magasin',
      createdAt: horodatage(a, annee),
    };
  });
  const operationsFinancieres = Array.from({ length: nombre(3000) }, (_, i) => ({
    id: uuid(a),
    code: code('FIN', i + 1),
    createdAt: horodatage(a, annee),
    type: a() < 0.5 ? 'Recette' : 'Dépense',
    dateOperation: date(a, annee),
    libelle: `Opération ${i + 1}`,
    categorie: 'Intrants',
    montant: Math.round(a() * 500000),
    modePaiement: 'Espèces',
    observations: '',
  })).reverse();
  return {
    'tivoro-producteurs-v1': JSON.stringify(producteurs),
    'tivoro-exploitations-v1': JSON.stringify(exploitations),
    'tivoro-recoltes-v1': JSON.stringify(recoltes),
    'tivoro-stocks-v1': JSON.stringify(articlesStock),
    'tivoro-stock-movements-v1': JSON.stringify(mouvementsStock),
    'tivoro-finances-v1': JSON.stringify(operationsFinancieres),
  };
}

export const taille = (entrees) =>
  Object.entries(entrees).reduce((somme, [cle, valeur]) => somme + coutWebView(cle) + coutWebView(valeur), 0);

export function installationALaTaille(cible) {
  const essai = installation(1);
  return installation(cible / taille(essai));
}
