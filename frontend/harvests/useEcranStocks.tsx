// The stocks and inputs screens as parts of the root view, from one state: one search, the
// article, movement and deletion dialogs, and the handlers that write through the root view.
import { useMemo, type FormEvent, type ReactNode } from 'react';
import { articleStockParDefaut } from '../data/defauts';
import { REFUS_ILLISIBLE } from '../data/storage';
import type { ArticleStock } from '../data/types';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import type { EcranRacine, Racine } from '../kit/racine';
import { useEdition } from '../kit/useEdition';
import { DialogueArticle } from './DialogueArticle';
import { DialogueMouvement } from './DialogueMouvement';
import { EcranIntrants } from './EcranIntrants';
import { EcranStocks } from './EcranStocks';
import { OPERATION_EN_ATTENTE } from './entreeStock.rules';
import { journalStockEnAttente } from './journalStock';
import {
  aUnHistorique,
  creerArticle,
  enregistrerMouvementSur,
  estEnAlerte,
  filtrerArticles,
  modifierArticle,
  valeursArticle,
  type FormulaireArticle,
  type SaisieMouvement,
} from './stocks.rules';

export interface ArticlesStock {
  recherche: string;
  setRecherche(recherche: string): void;
  /** The articles the search finds, in register order. */
  filtres: ArticleStock[];
  uniteDe(stockId: string): string;
  ouvrirNouvelArticle(): void;
  ouvrirNouvelIntrant(): void;
  ouvrirModificationArticle(article: ArticleStock): void;
  ouvrirMouvement(article: ArticleStock): void;
  setArticleASupprimer(article: ArticleStock): void;
  badgeAlerte(article: ArticleStock): ReactNode;
  dialogues(): ReactNode;
  /** Closes the article, movement and deletion dialogs. */
  fermerDialogues(): void;
}

const mouvementVide = (): SaisieMouvement => ({ type: 'Entrée', quantite: 0, motif: '' });

function useArticlesStock(racine: Racine): ArticlesStock {
  const edition = useEdition<ArticleStock, FormulaireArticle>(() => ({ ...articleStockParDefaut }));
  // The movement dialog: its record in edition is the article moved, its form the movement typed.
  const mouvement = useEdition<ArticleStock, SaisieMouvement>(mouvementVide);

  const { articlesStock, mouvementsStock } = racine;
  const filtres = useMemo(() => filtrerArticles(articlesStock, edition.recherche), [articlesStock, edition.recherche]);
  const uniteDe = (stockId: string) => articlesStock.find((article) => article.id === stockId)?.unite ?? '';

  function ouvrirModificationArticle(article: ArticleStock) {
    const { id: _id, code: _code, createdAt: _createdAt, ...valeurs } = article;
    edition.ouvrirModification(article, valeurs);
  }

  function enregistrerArticle(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const lu = valeursArticle(edition.formulaire);
    if (!lu.ok) return racine.afficherErreur(lu.error);
    if (journalStockEnAttente()) return racine.afficherErreur(OPERATION_EN_ATTENTE);
    const enEdition = edition.enEdition;
    if (enEdition !== null) {
      const modifies = modifierArticle(lu.value, enEdition, articlesStock);
      if (!modifies.ok) return racine.afficherErreur(modifies.error);
      // The unit may change only while the article has no movement: that check reads them.
      if (racine.estIllisible('mouvementsStock')) return racine.afficherErreur(REFUS_ILLISIBLE);
      const ecrit = racine.remplacer({ articlesStock: modifies.value });
      if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
      racine.afficherMessage('Fiche article modifiée');
    } else {
      const cree = creerArticle(
        lu.value,
        articlesStock,
        mouvementsStock,
        { article: crypto.randomUUID(), mouvement: crypto.randomUUID() },
        new Date(),
      );
      const changements =
        cree.mouvements.length === mouvementsStock.length
          ? { articlesStock: cree.articles }
          : { articlesStock: cree.articles, mouvementsStock: cree.mouvements };
      const ecrit = racine.remplacer(changements);
      if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
      racine.afficherMessage('Article créé');
    }
    edition.fermer();
  }

  function enregistrerMouvement(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const article = mouvement.enEdition;
    if (!article) return;
    if (journalStockEnAttente()) return racine.afficherErreur(OPERATION_EN_ATTENTE);
    const issue = enregistrerMouvementSur(
      article,
      mouvement.formulaire,
      articlesStock,
      crypto.randomUUID(),
      new Date(),
    );
    if (!issue.ok) return racine.afficherErreur(issue.error);
    // The balance and its movement go to storage together, or neither does.
    const { articles, mouvement: enregistre } = issue.value;
    const ecrit = racine.remplacer({ articlesStock: articles, mouvementsStock: [enregistre, ...mouvementsStock] });
    if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
    mouvement.fermer();
    racine.afficherMessage('Mouvement enregistré');
  }

  function supprimerArticle() {
    const article = edition.aSupprimer;
    if (!article) return;
    // "No movement" proves nothing while the movements register is unreadable.
    if (racine.estIllisible('mouvementsStock')) return racine.afficherErreur(REFUS_ILLISIBLE);
    if (aUnHistorique(article, mouvementsStock)) {
      racine.afficherErreur('Suppression refusée : cet article possède un historique');
      return edition.demanderSuppression(null);
    }
    const ecrit = racine.remplacer({ articlesStock: articlesStock.filter((autre) => autre !== article) });
    if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
    edition.demanderSuppression(null);
    racine.afficherMessage('Article supprimé');
  }

  function dialogues() {
    const { aSupprimer } = edition;
    return (
      <>
        {mouvement.dialogueOuvert && mouvement.enEdition && (
          <DialogueMouvement
            article={mouvement.enEdition}
            saisie={mouvement.formulaire}
            changer={(champs) => mouvement.modifier((saisie) => ({ ...saisie, ...champs }))}
            fermer={mouvement.fermer}
            enregistrer={enregistrerMouvement}
          />
        )}
        {edition.dialogueOuvert && (
          <DialogueArticle
            formulaire={edition.formulaire}
            enEdition={edition.enEdition !== null}
            changer={(champs) => edition.modifier((formulaire) => ({ ...formulaire, ...champs }))}
            fermer={edition.fermer}
            enregistrer={enregistrerArticle}
          />
        )}
        {aSupprimer && (
          <ConfirmationSuppression
            titre="Supprimer ce stock ?"
            fermer={() => edition.demanderSuppression(null)}
            confirmer={supprimerArticle}
          >
            Le stock{' '}
            <strong>
              {aSupprimer.code} · {aSupprimer.produit}
            </strong>{' '}
            sera supprimé de cet ordinateur.
          </ConfirmationSuppression>
        )}
      </>
    );
  }

  return {
    recherche: edition.recherche,
    setRecherche: edition.chercher,
    filtres,
    uniteDe,
    ouvrirNouvelArticle: () => edition.ouvrirNouveau({ ...articleStockParDefaut }),
    ouvrirNouvelIntrant: () =>
      edition.ouvrirNouveau({ ...articleStockParDefaut, produit: '', categorie: 'Intrant', quantite: 0 }),
    ouvrirModificationArticle,
    ouvrirMouvement: (article) => mouvement.ouvrirModification(article, mouvementVide()),
    setArticleASupprimer: edition.demanderSuppression,
    badgeAlerte: (article) =>
      estEnAlerte(article) ? (
        <span className="status">À réapprovisionner</span>
      ) : (
        <span className="status activeStatus">Disponible</span>
      ),
    dialogues,
    fermerDialogues() {
      mouvement.fermer();
      edition.fermer();
      edition.demanderSuppression(null);
    },
  };
}

export interface EcranStocksRacine extends EcranRacine {
  /** The inputs screen: the stock articles of category "Intrant", with the same dialogs. */
  ecranIntrants(): ReactNode;
}

export function useEcranStocks(racine: Racine): EcranStocksRacine {
  const stocks = useArticlesStock(racine);
  return {
    ecran: () => <EcranStocks racine={racine} stocks={stocks} />,
    ecranIntrants: () => <EcranIntrants racine={racine} stocks={stocks} />,
    dialogues: stocks.dialogues,
    fermerDialogues: stocks.fermerDialogues,
  };
}
