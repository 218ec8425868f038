// What the entry of a harvest into stock builds and refuses: plain functions, no storage or clock.
import { codeSuivant } from '../data/codes';
import { failure, success, type Result } from '../data/resultat';
import type { ArticleStock, EntreeStockRecolte, JournalEntreeStock, MouvementStock, Recolte } from '../data/types';

/** While an entry into stock waits for its replay, nothing it touches may change. */
export const OPERATION_EN_ATTENTE = 'Opération précédente en attente : redémarrez TIVORO';

/** The checks that need nothing but the harvest and the postings in memory, in their order. */
export function verifierAvantLecture(
  recolte: Recolte,
  entreesStock: readonly EntreeStockRecolte[],
  journalEnAttente: boolean,
): Result<void> {
  if (entreesStock.some((entree) => entree.recolteId === recolte.id))
    return failure('Entrée en stock déjà enregistrée');
  if (journalEnAttente) return failure(OPERATION_EN_ATTENTE);
  if (recolte.unite === 'sacs') return failure("Convertissez d'abord les sacs en kg ou tonnes avec une pesée vérifiée");
  // Only a stored number counts: a quantity kept as text is not a weighed quantity.
  const quantite: unknown = recolte.quantite;
  if (typeof quantite !== 'number' || !Number.isFinite(quantite) || quantite <= 0) {
    return failure('Quantité de récolte invalide');
  }
  return success(undefined);
}

interface Construction {
  recolte: Recolte;
  /** The stock register as just read from storage: the lot's code continues its sequence. */
  articles: readonly ArticleStock[];
  nomExploitation: string;
  ids: { lot: string; mouvement: string };
  maintenant: Date;
}

/** The lot, its first movement and the posting, sharing one time stamp. */
export function construireEntree({
  recolte,
  articles,
  nomExploitation,
  ids,
  maintenant,
}: Construction): JournalEntreeStock {
  const createdAt = maintenant.toISOString();
  const stock: ArticleStock = {
    id: ids.lot,
    code: codeSuivant('STK', articles),
    produit: recolte.culture,
    categorie: 'Récolte',
    quantite: recolte.quantite,
    unite: recolte.unite,
    emplacement: 'Magasin principal',
    seuilAlerte: 0,
    observations: `Lot issu de ${recolte.code} — ${nomExploitation}`,
    createdAt,
  };
  const movement: MouvementStock = {
    id: ids.mouvement,
    stockId: stock.id,
    stockCode: stock.code,
    produit: stock.produit,
    type: 'Entrée',
    quantite: recolte.quantite,
    avant: 0,
    apres: recolte.quantite,
    motif: `Récolte ${recolte.code} — entrée initiale du lot`,
    createdAt,
  };
  const posting: EntreeStockRecolte = {
    recolteId: recolte.id,
    recolteCode: recolte.code,
    stockId: stock.id,
    stockCode: stock.code,
    movementId: movement.id,
    quantity: recolte.quantite,
    unite: recolte.unite,
    createdAt,
  };
  return { posting, stock, movement };
}
