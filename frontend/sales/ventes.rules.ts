// Rules of a sale out of stock: plain functions, no React, storage or clock.
import { codeSuivantDernierePartie } from '../data/codes';
import type { ArticleStock, MouvementStock } from '../data/types';
import type { ParametresFiscaux, Vente } from '../data/typesCommerciaux';
import { arrondirQuantite } from '../harvests/stocks.rules';
import { calculerFiscalite } from './fiscalite.rules';
import { failure, success, type Result } from '../data/resultat';

export const MODES_PAIEMENT_PREVUS = ['Espèces', 'Mobile Money', 'Virement', 'À crédit'] as const;

export const REFUS_VENTE = 'Vente refusée : client, quantité, prix ou stock invalide';

export interface SaisieVente {
  client: string;
  articleId: string;
  quantite: number;
  prixUnitaire: number;
  paiement: string;
}

export const saisieVenteInitiale: Readonly<SaisieVente> = Object.freeze({
  client: '',
  articleId: '',
  quantite: 1,
  prixUnitaire: 0,
  paiement: 'Espèces',
});

/** The articles the sale dialog offers: those whose quantity, compared as a number, is above 0. */
export function articlesVendables(articles: readonly ArticleStock[]): ArticleStock[] {
  return articles.filter((article) => Number(article.quantite) > 0);
}

interface Registres {
  articles: readonly ArticleStock[];
  ventes: readonly Vente[];
  parametres: ParametresFiscaux;
  taxesCochees: readonly string[];
}

export interface VentePreparee {
  vente: Vente;
  /** The article's "Sortie": its `apres` is the article's new balance. */
  mouvement: MouvementStock;
}

/**
 * Checks a sale against the registers in memory and builds the sale and its movement. Balances
 * follow the stock rule, so a balance shown to the user can always be sold in full.
 */
export function preparerVente(
  saisie: SaisieVente,
  registres: Registres,
  ids: { vente: string; mouvement: string },
  maintenant: Date,
): Result<VentePreparee> {
  const article = registres.articles.find((candidat) => saisie.articleId !== '' && candidat.id === saisie.articleId);
  const q = Number(saisie.quantite);
  const p = Number(saisie.prixUnitaire);
  const client = saisie.client.trim();
  // A balance stored as a text is not a number here, whatever the record's type says.
  const avant: unknown = article?.quantite;
  if (
    !article ||
    client === '' ||
    !Number.isFinite(q) ||
    q <= 0 ||
    !Number.isFinite(p) ||
    p < 0 ||
    typeof avant !== 'number' ||
    !Number.isFinite(avant) ||
    q > arrondirQuantite(avant)
  ) {
    return failure(REFUS_VENTE);
  }

  const createdAt = maintenant.toISOString();
  const code = codeSuivantDernierePartie('VTE', registres.ventes);
  const fiscal = calculerFiscalite(q * p, registres.parametres, registres.taxesCochees);
  if (!Number.isSafeInteger(fiscal.ttc) || fiscal.ttc < 0 || !Number.isSafeInteger(fiscal.ht)) {
    return failure('Montant fiscal invalide');
  }

  const apres = arrondirQuantite(avant - q);
  const vente: Vente = {
    id: ids.vente,
    code,
    date: createdAt.slice(0, 10),
    client,
    stockId: article.id,
    stockCode: article.code,
    produit: article.produit,
    quantite: q,
    unite: article.unite,
    prixUnitaire: p,
    total: fiscal.ttc,
    paiement: saisie.paiement,
    createdAt,
    fiscal,
  };
  const mouvement: MouvementStock = {
    id: ids.mouvement,
    stockId: article.id,
    stockCode: article.code,
    produit: article.produit,
    type: 'Sortie',
    quantite: q,
    avant,
    apres,
    motif: `Vente ${code} · ${client}`,
    createdAt,
  };
  return success({ vente, mouvement });
}
