// Form defaults of new records. Callers copy them and override fields; never change them.
import type { ArticleStock, Exploitation, OperationFinanciere, Producteur, Recolte } from './types';

export { structureParDefaut } from './structure.rules';

/** Today as the UTC calendar date YYYY-MM-DD. */
export function aujourdhuiUtc(maintenant: Date = new Date()): string {
  return maintenant.toISOString().slice(0, 10);
}

/** Today as the local calendar date YYYY-MM-DD: the day the user sees on the wall. */
export function aujourdhuiLocal(maintenant: Date = new Date()): string {
  const mois = String(maintenant.getMonth() + 1).padStart(2, '0');
  const jourDuMois = String(maintenant.getDate()).padStart(2, '0');
  return `${String(maintenant.getFullYear()).padStart(4, '0')}-${mois}-${jourDuMois}`;
}

const auChargement = aujourdhuiUtc();

type Formulaire<T> = Readonly<Omit<T, 'id' | 'code' | 'createdAt'>>;

export const producteurParDefaut: Formulaire<Producteur> = Object.freeze({
  nom: '',
  prenom: '',
  sexe: 'Homme',
  categorieAge: '',
  telephone: '',
  region: '',
  commune: '',
  village: '',
  production: 'Céréales',
  statut: 'Actif',
});

export const exploitationParDefaut: Formulaire<Exploitation> = Object.freeze({
  nom: '',
  producteurId: '',
  type: 'Individuelle',
  region: '',
  departement: '',
  commune: '',
  village: '',
  superficie: 0,
  orientation: 'Céréales',
  statut: 'Active',
});

export const recolteParDefaut: Formulaire<Recolte> = Object.freeze({
  producteurId: '',
  exploitationId: '',
  culture: 'Mil',
  parcelleId: '',
  cultureId: '',
  dateRecolte: auChargement,
  quantite: 0,
  unite: 'kg',
  prixVente: 0,
  observations: '',
});

export const articleStockParDefaut: Formulaire<ArticleStock> = Object.freeze({
  produit: 'Mil',
  categorie: 'Récolte',
  quantite: 0,
  unite: 'kg',
  emplacement: 'Magasin principal',
  seuilAlerte: 0,
  observations: '',
});

export const operationParDefaut: Formulaire<OperationFinanciere> = Object.freeze({
  type: 'Dépense',
  dateOperation: auChargement,
  libelle: '',
  categorie: 'Intrants',
  montant: 0,
  modePaiement: 'Espèces',
  observations: '',
});
