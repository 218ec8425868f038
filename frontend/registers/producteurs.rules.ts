// Rules of the producers register: search, new and edited records, what a row shows.
import type { Producteur } from '../data/types';
import { codeSuivant } from '../data/codes';
import { texte } from '../data/champs';
import { prenomNom } from '../data/noms';

/** The dialog's values: every field of the record except its identity. */
export type FormulaireProducteur = Omit<Producteur, 'id' | 'code' | 'createdAt'>;

export const PRODUCTIONS = [
  'Céréales',
  'Maraîchage',
  'Riziculture',
  'Arboriculture',
  'Élevage',
  'Agro-pastoral',
  'Autre',
] as const;
export const SEXES = ['Homme', 'Femme'] as const;
export const TRANCHES_AGE = ['Jeune', 'Adulte'] as const;
export const STATUTS_PRODUCTEUR = ['Actif', 'Inactif'] as const;
/** The status filter: every producer, then each status. */
export const FILTRES_STATUT_PRODUCTEUR = ['Tous', ...STATUTS_PRODUCTEUR] as const;

/**
 * What a producer is searched by: code, name, first name, telephone, place and production, in that
 * order, case-folded; empty fields keep their separator.
 */
export function texteRechercheProducteur(p: Producteur): string {
  const champs = [p.code, p.nom, p.prenom, p.telephone, p.region, p.commune, p.village, p.production];
  return champs
    .map((valeur) => texte(valeur))
    .join(' ')
    .toLocaleLowerCase('fr');
}

/**
 * Trimmed, case-folded query as a substring of each producer's search text; register order is
 * kept. `textes` gives the search texts of the same list, in its order; it is called only when
 * there is a query.
 */
export function filtrerProducteurs(
  producteurs: readonly Producteur[],
  recherche: string,
  statut: string,
  textes: () => readonly string[] = () => producteurs.map(texteRechercheProducteur),
): Producteur[] {
  const requete = recherche.trim().toLocaleLowerCase('fr');
  const parStatut = (p: Producteur) => statut === 'Tous' || p.statut === statut;
  if (requete === '') return producteurs.filter(parStatut);
  const cherches = textes();
  return producteurs.filter((p, i) => parStatut(p) && cherches[i].includes(requete));
}

export function nouveauProducteur(
  formulaire: FormulaireProducteur,
  producteurs: readonly Producteur[],
  id: string,
  maintenant: Date,
): Producteur {
  return {
    nom: formulaire.nom,
    prenom: formulaire.prenom,
    sexe: formulaire.sexe,
    categorieAge: formulaire.categorieAge ?? '',
    telephone: formulaire.telephone,
    region: formulaire.region,
    commune: formulaire.commune,
    village: formulaire.village,
    production: formulaire.production,
    statut: formulaire.statut,
    id,
    code: codeSuivant('PRO', producteurs),
    createdAt: maintenant.toISOString(),
  };
}

/** A copy of the record without its identity, extra properties included. */
export function formulaireDepuisProducteur(producteur: Producteur): FormulaireProducteur {
  const { id: _id, code: _code, createdAt: _createdAt, ...formulaire } = producteur;
  return formulaire;
}

/** First name, a blank and name, as the table and the deletion confirmation show them. */
export const nomComplet = (producteur: Producteur) => prenomNom(producteur);

/** First character of the first name and of the name; a missing part is left out. */
export function initiales(producteur: Producteur): string {
  const premier = (valeur: unknown) => Array.from(texte(valeur))[0] ?? '';
  return premier(producteur.prenom) + premier(producteur.nom);
}
