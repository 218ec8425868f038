// The entry of a harvest into stock: three registers written behind a journal, so that an entry
// cut short by a failed write or a closed window is completed by the replay at the next start.
import { ecrireAvecJournal } from '../data/journal';
import { CLES } from '../data/registres';
import { failure, success, type Result } from '../data/resultat';
import { lireRegistrePourEcriture } from '../data/storage';
import type { ArticleStock, EntreeStockRecolte, MouvementStock, Recolte } from '../data/types';
import {
  ERREUR_MOUVEMENTS_ILLISIBLES,
  ERREUR_STOCKS_ILLISIBLES,
  journalEntreeStock,
  journalStockEnAttente,
  lireEntreesStockPourEcriture,
} from './journalStock';
import { construireEntree, verifierAvantLecture } from './entreeStock.rules';

export interface ContexteEntree {
  /** The postings held in memory by the root view. */
  entreesStock: readonly EntreeStockRecolte[];
  nomExploitation(id: string): string;
  nouvelId(): string;
  maintenant(): Date;
}

/** The lot made, and the three registers as now stored, for the root view to adopt. */
export interface EntreeEnStock {
  lot: ArticleStock;
  articlesStock: ArticleStock[];
  mouvementsStock: MouvementStock[];
  entreesStock: EntreeStockRecolte[];
}

const ENTREE_INCOMPLETE = 'Enregistrement incomplet : ne recommencez pas, redémarrez pour reprise';
// The journal itself could not be stored: nothing at all was written.
const ENTREE_NON_ENREGISTREE =
  "Entrée en stock impossible : rien n’a été enregistré. Vérifiez l'espace disponible, puis réessayez.";

export function entrerRecolteEnStock(recolte: Recolte, contexte: ContexteEntree): Result<EntreeEnStock> {
  const immediat = verifierAvantLecture(recolte, contexte.entreesStock, journalStockEnAttente());
  if (!immediat.ok) return immediat;

  // Nothing is written over a register that cannot be read: the user is told which one.
  const lues = lireEntreesStockPourEcriture();
  if (!lues.ok) return lues;
  const entrees = lues.value;
  if (entrees.some((entree) => entree?.recolteId === recolte.id)) return failure('Récolte déjà entrée en stock');
  const articles = lireRegistrePourEcriture<ArticleStock>(CLES.stocks);
  if (!articles.ok) return failure(ERREUR_STOCKS_ILLISIBLES);
  const mouvements = lireRegistrePourEcriture<MouvementStock>(CLES.mouvements);
  if (!mouvements.ok) return failure(ERREUR_MOUVEMENTS_ILLISIBLES);

  const journal = construireEntree({
    recolte,
    articles: articles.value,
    nomExploitation: contexte.nomExploitation(recolte.exploitationId),
    ids: { lot: contexte.nouvelId(), mouvement: contexte.nouvelId() },
    maintenant: contexte.maintenant(),
  });
  // What is already written stays: the journal left behind lets the replay finish the entry.
  const ecrit = ecrireAvecJournal(journalEntreeStock, journal);
  if (!ecrit.ok) return failure(ecrit.etape === 'journal' ? ENTREE_NON_ENREGISTREE : ENTREE_INCOMPLETE);
  return success({
    lot: journal.stock,
    articlesStock: [journal.stock, ...articles.value],
    mouvementsStock: [journal.movement, ...mouvements.value],
    entreesStock: [journal.posting, ...entrees],
  });
}
