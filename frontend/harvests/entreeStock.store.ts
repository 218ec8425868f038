// The entry of a harvest into stock: three registers written behind a journal, so that an entry
// cut short by a failed write or a closed window is completed by the replay at the next start.
import { ecrireAvecJournal } from '../data/journal';
import { CLES } from '../data/registres';
import { lireRegistrePourEcriture } from '../data/storage';
import type { ArticleStock, EntreeStockRecolte, MouvementStock, Recolte } from '../data/types';
import {
  ERREUR_MOUVEMENTS_ILLISIBLES,
  ERREUR_STOCKS_ILLISIBLES,
  journalEntreeStock,
  journalStockEnAttente,
  lireEntreesStockPourEcriture,
} from './journalStock';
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
// The journal itself could not be stored: nothing at all was written.
const ENTREE_NON_ENREGISTREE =
  "Entrée en stock impossible : rien n’a été enregistré. Vérifiez l'espace disponible, puis réessayez.";

function refus(message: string): IssueEntree {
  return { ok: false, message };
}

export function entrerRecolteEnStock(recolte: Recolte, contexte: ContexteEntree): IssueEntree {
  const refusImmediat = refusAvantLecture(recolte, contexte.entreesStock, journalStockEnAttente());
  if (refusImmediat) return refus(refusImmediat);

  // Nothing is written over a register that cannot be read: the user is told which one.
  let entrees: EntreeStockRecolte[];
  try {
    entrees = lireEntreesStockPourEcriture();
  } catch (erreur) {
    return refus(erreur instanceof Error ? erreur.message : String(erreur));
  }
  if (entrees.some((entree) => entree?.recolteId === recolte.id)) return refus('Récolte déjà entrée en stock');
  const articles = lireRegistrePourEcriture<ArticleStock>(CLES.stocks);
  if (!articles.ok) return refus(ERREUR_STOCKS_ILLISIBLES);
  const mouvements = lireRegistrePourEcriture<MouvementStock>(CLES.mouvements);
  if (!mouvements.ok) return refus(ERREUR_MOUVEMENTS_ILLISIBLES);

  const journal = construireEntree({
    recolte,
    articles: articles.value,
    nomExploitation: contexte.nomExploitation(recolte.exploitationId),
    ids: { lot: contexte.nouvelId(), mouvement: contexte.nouvelId() },
    maintenant: contexte.maintenant(),
  });
  // What is already written stays: the journal left behind lets the replay finish the entry.
  const ecrit = ecrireAvecJournal(journalEntreeStock, journal);
  if (!ecrit.ok) return refus(ecrit.etape === 'journal' ? ENTREE_NON_ENREGISTREE : ENTREE_INCOMPLETE);
  return {
    ok: true,
    lot: journal.stock,
    articlesStock: [journal.stock, ...articles.value],
    mouvementsStock: [journal.movement, ...mouvements.value],
    entreesStock: [journal.posting, ...entrees],
  };
}
