// Rules of stock articles and their movements: plain functions, no React, storage or clock.
import { codeSuivant } from '../data/codes';
import { remplacerEnregistrement } from '../data/registre';
import { failure, success, type Result } from '../data/resultat';
import type { ArticleStock, MouvementStock } from '../data/types';

export const CATEGORIES_STOCK = ['Récolte', 'Intrant', 'Autre'] as const;
export const UNITES_STOCK = ['kg', 'tonnes', 'sacs', 'unités'] as const;
export const TYPES_MOUVEMENT = ['Entrée', 'Sortie', 'Ajustement'] as const;

/** The article dialog's values: every field of the article except its identity. */
export type FormulaireArticle = Omit<ArticleStock, 'id' | 'code' | 'createdAt'>;

/**
 * Balances are kept to six decimals, far below the forms' 0.01 step: 0.3 - 0.1 is then exactly
 * 0.2, and the balance shown can always be taken out in full.
 */
export function arrondirQuantite(valeur: number): number {
  if (!Number.isFinite(valeur)) return valeur;
  // Adding 0 turns the -0 of a rounded tiny negative into 0, which would otherwise show as "-0".
  return Math.round(valeur * 1e6) / 1e6 + 0;
}

export function estEnAlerte(article: Pick<ArticleStock, 'quantite' | 'seuilAlerte'>): boolean {
  const seuil = Number(article.seuilAlerte);
  const quantite = Number(article.quantite);
  return seuil > 0 && Number.isFinite(quantite) && quantite <= seuil;
}

export function filtrerArticles(articles: readonly ArticleStock[], recherche: string): ArticleStock[] {
  const texte = recherche.trim().toLocaleLowerCase('fr');
  if (texte === '') return [...articles];
  return articles.filter((article) => {
    const ligne = [
      article.code,
      article.produit,
      article.categorie,
      article.unite,
      article.emplacement,
      article.observations,
    ]
      .filter((champ) => typeof champ === 'string' && champ !== '')
      .join(' ')
      .toLocaleLowerCase('fr');
    return ligne.includes(texte);
  });
}

export function estIntrant(article: ArticleStock): boolean {
  return article.categorie === 'Intrant';
}

export function mouvementsDesArticles(
  mouvements: readonly MouvementStock[],
  articles: readonly ArticleStock[],
): MouvementStock[] {
  const ids = new Set(articles.map((article) => article.id));
  return mouvements.filter((mouvement) => ids.has(mouvement.stockId));
}

export function aUnHistorique(article: ArticleStock, mouvements: readonly MouvementStock[]): boolean {
  return mouvements.some((mouvement) => mouvement.stockId === article.id);
}

/** The values to store from the dialog, or the refusal of its first check. */
export function valeursArticle(formulaire: FormulaireArticle): Result<FormulaireArticle> {
  const quantite = Number(formulaire.quantite);
  const seuil = Number(formulaire.seuilAlerte);
  const produit = String(formulaire.produit ?? '').trim();
  if (produit === '' || !Number.isFinite(quantite) || quantite < 0 || !Number.isFinite(seuil) || seuil < 0) {
    return failure('Vérifiez le produit et les quantités.');
  }
  return success({ ...formulaire, produit, quantite, seuilAlerte: seuil });
}

interface Creation {
  articles: ArticleStock[];
  mouvements: MouvementStock[];
}

/** A new article put first; above 0 its quantity is logged as "Stock initial". */
export function creerArticle(
  valeurs: FormulaireArticle,
  articles: readonly ArticleStock[],
  mouvements: readonly MouvementStock[],
  ids: { article: string; mouvement: string },
  maintenant: Date,
): Creation {
  const quantite = arrondirQuantite(valeurs.quantite);
  const article: ArticleStock = {
    produit: valeurs.produit,
    categorie: valeurs.categorie,
    quantite,
    unite: valeurs.unite,
    emplacement: valeurs.emplacement,
    seuilAlerte: valeurs.seuilAlerte,
    observations: valeurs.observations,
    id: ids.article,
    code: codeSuivant('STK', articles),
    createdAt: maintenant.toISOString(),
  };
  if (quantite <= 0) return { articles: [article, ...articles], mouvements: [...mouvements] };
  const initial: MouvementStock = {
    id: ids.mouvement,
    stockId: article.id,
    stockCode: article.code,
    produit: article.produit,
    type: 'Entrée',
    quantite,
    avant: 0,
    apres: quantite,
    motif: 'Stock initial',
    createdAt: maintenant.toISOString(),
  };
  return { articles: [article, ...articles], mouvements: [initial, ...mouvements] };
}

/** The edited article with its stored balance kept; the unit never changes. */
/** The article is found by identity, so records without an id are edited one at a time. */
export function modifierArticle(
  valeurs: FormulaireArticle,
  existant: ArticleStock,
  articles: readonly ArticleStock[],
): Result<ArticleStock[]> {
  if (!articles.includes(existant)) return failure('Article introuvable');
  if (valeurs.unite !== existant.unite) {
    return failure('Changement d’unité interdit : créez une nouvelle fiche pour éviter une incohérence d’historique.');
  }
  const modifie: ArticleStock = { ...existant, ...valeurs, quantite: existant.quantite };
  return success(remplacerEnregistrement(articles, existant, modifie));
}

export interface SaisieMouvement {
  type: string;
  quantite: number;
  motif: string;
}

/** The articles with the moved one's new balance, and the movement that logs it. */
export interface MouvementEnregistre {
  articles: ArticleStock[];
  mouvement: MouvementStock;
}

/**
 * Checks a movement against the article as it stands and builds it; the refusals come in the
 * order the user must fix them: the article, the quantity, the balance, then the reason.
 */
export function enregistrerMouvementSur(
  article: ArticleStock,
  saisie: SaisieMouvement,
  articles: readonly ArticleStock[],
  id: string,
  maintenant: Date,
): Result<MouvementEnregistre> {
  if (!articles.includes(article)) return failure('Article introuvable');
  const quantite = Number(saisie.quantite);
  const estFlux = saisie.type === 'Entrée' || saisie.type === 'Sortie';
  if (!Number.isFinite(quantite) || quantite < 0 || (quantite === 0 && estFlux)) {
    return failure('Quantité invalide');
  }
  const avant = Number(article.quantite);
  let apres: number;
  if (saisie.type === 'Entrée') apres = arrondirQuantite(avant + quantite);
  else if (saisie.type === 'Sortie') apres = arrondirQuantite(avant - quantite);
  else if (saisie.type === 'Ajustement') apres = arrondirQuantite(quantite);
  else return failure('Mouvement refusé : stock insuffisant ou invalide');
  if (!Number.isFinite(avant) || !Number.isFinite(apres) || apres < 0) {
    return failure('Mouvement refusé : stock insuffisant ou invalide');
  }
  const motif = String(saisie.motif ?? '').trim();
  if (motif === '') return failure('Indiquez le motif du mouvement');
  const mouvement: MouvementStock = {
    id,
    stockId: article.id,
    stockCode: article.code,
    produit: article.produit,
    type: saisie.type,
    quantite,
    avant,
    apres,
    motif,
    createdAt: maintenant.toISOString(),
  };
  return success({
    articles: remplacerEnregistrement(articles, article, { ...article, quantite: apres }),
    mouvement,
  });
}
