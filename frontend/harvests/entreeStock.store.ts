// The entry of a harvest into stock: three registers written behind a journal, so that an entry
// cut short by a failed write or a closed window is completed by the replay at the next start.
import { CLES } from '../data/cles';
import { ecrireRegistre, ecrireTexte, supprimerCle, type Result } from '../data/storage';
import type { ArticleStock, EntreeStockRecolte, MouvementStock, Recolte } from '../data/types';
import { journalStockEnAttente, lireEntreesStock, lireStocksPourEcriture } from './journalStock';
import { construireEntree, refusAvantLecture } from './entreeStock.rules';

export interface ContexteEntree {
  /** The postings held in memory by the root view. */
  entreesStock: readonly EntreeStockRecolte[];
  nomExploitation(id: string): string;
  nouvelId(): string;
  maintenant(): Date;
}

export type IssueEntree =
  | {
      ok: true;
      lot: ArticleStock;
      articlesStock: ArticleStock[];
      mouvementsStock: MouvementStock[];
      entreesStock: EntreeStockRecolte[];
    }
  | { ok: false; message: string };

const ENTREE_INCOMPLETE = 'Enregistrement incomplet : ne recommencez pas, redémarrez pour reprise';

function refus(message: string): IssueEntree {
  return { ok: false, message };
}

function messageDe(erreur: unknown): string {
  return erreur instanceof Error ? erreur.message : String(erreur);
}

export function entrerRecolteEnStock(recolte: Recolte, contexte: ContexteEntree): IssueEntree {
  const refusImmediat = refusAvantLecture(recolte, contexte.entreesStock, journalStockEnAttente());
  if (refusImmediat) return refus(refusImmediat);

  let entrees: EntreeStockRecolte[];
  let articles: ArticleStock[];
  let mouvements: MouvementStock[];
  try {
    entrees = lireEntreesStock();
    if (entrees.some((entree) => entree?.recolteId === recolte.id)) return refus('Récolte déjà entrée en stock');
    ({ articles, mouvements } = lireStocksPourEcriture());
  } catch (erreur) {
    // Nothing is written over a register that cannot be read: the user is told which one.
    return refus(messageDe(erreur));
  }

  const journal = construireEntree({
    recolte,
    articles,
    nomExploitation: contexte.nomExploitation(recolte.exploitationId),
    ids: { lot: contexte.nouvelId(), mouvement: contexte.nouvelId() },
    maintenant: contexte.maintenant(),
  });
  const articlesStock = [journal.stock, ...articles];
  const mouvementsStock = [journal.movement, ...mouvements];
  const entreesStock = [journal.posting, ...entrees];

  const etapes: Array<() => Result<void>> = [
    () => ecrireTexte(CLES.journalStock, JSON.stringify(journal)),
    () => ecrireRegistre(CLES.stocks, articlesStock),
    () => ecrireRegistre(CLES.mouvements, mouvementsStock),
    () => ecrireRegistre(CLES.entreesStock, entreesStock),
    () => supprimerCle(CLES.journalStock),
  ];
  for (const etape of etapes) {
    // What is already written stays: the journal left behind lets the replay finish the entry.
    if (!etape().ok) return refus(ENTREE_INCOMPLETE);
  }
  return { ok: true, lot: journal.stock, articlesStock, mouvementsStock, entreesStock };
}
