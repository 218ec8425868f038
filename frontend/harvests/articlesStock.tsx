// The stock articles as both the stocks and the inputs screens handle them: one search, the
// article, movement and deletion dialogs, and the handlers that write through the root view.
import { useMemo, useState, type FormEvent, type ReactNode } from 'react';
import { articleStockParDefaut } from '../data/defauts';
import type { ArticleStock } from '../data/types';
import { ChampNombre } from '../kit/ChampNombre';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import { Dialogue } from '../kit/Dialogue';
import type { Racine } from '../kit/racine';
import { OPERATION_EN_ATTENTE } from './entreeStock.rules';
import { journalStockEnAttente } from './journalStock';
import {
  CATEGORIES_STOCK,
  TYPES_MOUVEMENT,
  UNITES_STOCK,
  aUnHistorique,
  creerArticle,
  enregistrerMouvementSur,
  estEnAlerte,
  filtrerArticles,
  modifierArticle,
  valeursArticle,
  type FormulaireArticle,
} from './stocks.rules';
import { ActionsDialogue } from '../kit/ActionsDialogue';
import { Formulaire } from '../kit/Formulaire';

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
}

export function useArticlesStock(racine: Racine): ArticlesStock {
  const [recherche, setRecherche] = useState('');
  const [dialogueArticleOuvert, setDialogueArticleOuvert] = useState(false);
  const [articleEnEdition, setArticleEnEdition] = useState<ArticleStock | null>(null);
  const [formulaire, setFormulaire] = useState<FormulaireArticle>({ ...articleStockParDefaut });
  const [articleASupprimer, setArticleASupprimer] = useState<ArticleStock | null>(null);
  const [articleEnMouvement, setArticleEnMouvement] = useState<ArticleStock | null>(null);
  const [typeMouvement, setTypeMouvement] = useState<string>('Entrée');
  const [quantiteMouvement, setQuantiteMouvement] = useState(0);
  const [motifMouvement, setMotifMouvement] = useState('');

  const { articlesStock, mouvementsStock } = racine;
  const filtres = useMemo(() => filtrerArticles(articlesStock, recherche), [articlesStock, recherche]);
  const uniteDe = (stockId: string) => articlesStock.find((article) => article.id === stockId)?.unite ?? '';

  function ouvrirFormulaire(valeurs: FormulaireArticle, enEdition: ArticleStock | null) {
    setArticleEnEdition(enEdition);
    setFormulaire(valeurs);
    setDialogueArticleOuvert(true);
  }

  const ouvrirNouvelArticle = () => ouvrirFormulaire({ ...articleStockParDefaut }, null);
  const ouvrirNouvelIntrant = () =>
    ouvrirFormulaire({ ...articleStockParDefaut, produit: '', categorie: 'Intrant', quantite: 0 }, null);

  function ouvrirModificationArticle(article: ArticleStock) {
    const { id: _id, code: _code, createdAt: _createdAt, ...valeurs } = article;
    ouvrirFormulaire(valeurs, article);
  }

  function ouvrirMouvement(article: ArticleStock) {
    setArticleEnMouvement(article);
    setTypeMouvement('Entrée');
    setQuantiteMouvement(0);
    setMotifMouvement('');
  }

  function enregistrerArticle(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const lu = valeursArticle(formulaire);
    if ('refus' in lu) return racine.afficherErreur(lu.refus);
    if (journalStockEnAttente()) return racine.afficherErreur(OPERATION_EN_ATTENTE);
    if (articleEnEdition !== null) {
      const modifie = modifierArticle(lu.valeurs, articleEnEdition, articlesStock);
      if ('refus' in modifie) return racine.afficherErreur(modifie.refus);
      // The unit may change only while the article has no movement: that check reads them.
      if (!racine.remplacer({ articlesStock: modifie.articles }, ['mouvementsStock'])) return;
      racine.afficherMessage('Fiche article modifiée');
    } else {
      const cree = creerArticle(
        lu.valeurs,
        articlesStock,
        mouvementsStock,
        { article: crypto.randomUUID(), mouvement: crypto.randomUUID() },
        new Date(),
      );
      const changements =
        cree.mouvements.length === mouvementsStock.length
          ? { articlesStock: cree.articles }
          : { articlesStock: cree.articles, mouvementsStock: cree.mouvements };
      if (!racine.remplacer(changements)) return;
      racine.afficherMessage('Article créé');
    }
    setDialogueArticleOuvert(false);
  }

  function enregistrerMouvement(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (!articleEnMouvement) return;
    if (journalStockEnAttente()) return racine.afficherErreur(OPERATION_EN_ATTENTE);
    const issue = enregistrerMouvementSur(
      articleEnMouvement,
      { type: typeMouvement, quantite: quantiteMouvement, motif: motifMouvement },
      articlesStock,
      crypto.randomUUID(),
      new Date(),
    );
    if ('refus' in issue) return racine.afficherErreur(issue.refus);
    // The balance and its movement go to storage together, or neither does.
    if (!racine.remplacer({ articlesStock: issue.articles, mouvementsStock: [issue.mouvement, ...mouvementsStock] })) {
      return;
    }
    setArticleEnMouvement(null);
    racine.afficherMessage('Mouvement enregistré');
  }

  function supprimerArticle() {
    if (!articleASupprimer) return;
    if (aUnHistorique(articleASupprimer, mouvementsStock)) {
      racine.afficherErreur('Suppression refusée : cet article possède un historique');
      setArticleASupprimer(null);
      return;
    }
    const supprime = articleASupprimer;
    // "No movement" proves nothing while the movements register is unreadable.
    const suivants = articlesStock.filter((article) => article !== supprime);
    if (!racine.remplacer({ articlesStock: suivants }, ['mouvementsStock'])) return;
    setArticleASupprimer(null);
    racine.afficherMessage('Article supprimé');
  }

  function badgeAlerte(article: ArticleStock) {
    return estEnAlerte(article) ? (
      <span className="status">À réapprovisionner</span>
    ) : (
      <span className="status activeStatus">Disponible</span>
    );
  }

  function dialogueMouvement(article: ArticleStock) {
    const fermer = () => setArticleEnMouvement(null);
    return (
      <Dialogue eyebrow="MODULE STOCKS" titre={`Mouvement : ${article.produit}`} classe="producerModal" fermer={fermer}>
        <p>
          Quantité actuelle :{' '}
          <strong>
            {String(article.quantite)} {article.unite}
          </strong>
        </p>
        <Formulaire className="formGrid producerForm" onSubmit={enregistrerMouvement}>
          <label>
            Opération
            <select value={typeMouvement} onChange={(event) => setTypeMouvement(event.target.value)}>
              {TYPES_MOUVEMENT.map((type) => (
                <option key={type} value={type}>
                  {type}
                </option>
              ))}
            </select>
          </label>
          <label>
            {typeMouvement === 'Ajustement' ? 'Nouveau solde' : 'Quantité'}
            <ChampNombre required min={0} step={0.01} valeur={quantiteMouvement} changer={setQuantiteMouvement} />
          </label>
          <label className="full">
            Motif obligatoire
            <input
              type="text"
              required
              placeholder="Ex. Réception, consommation, inventaire"
              value={motifMouvement}
              onChange={(event) => setMotifMouvement(event.target.value)}
            />
          </label>
          <ActionsDialogue annuler={fermer} valider="Enregistrer le mouvement" />
        </Formulaire>
      </Dialogue>
    );
  }

  function dialogueArticle() {
    const fermer = () => setDialogueArticleOuvert(false);
    const changer = (champs: Partial<FormulaireArticle>) => setFormulaire((actuel) => ({ ...actuel, ...champs }));
    const enEdition = articleEnEdition !== null;
    return (
      <Dialogue
        eyebrow="MODULE STOCKS"
        titre={enEdition ? 'Modifier le stock' : 'Nouveau stock'}
        classe="producerModal"
        fermer={fermer}
      >
        <Formulaire className="formGrid producerForm" onSubmit={enregistrerArticle}>
          <label>
            Produit
            <input
              type="text"
              required
              placeholder="Ex. Mil, riz, semences"
              value={formulaire.produit}
              onChange={(event) => changer({ produit: event.target.value })}
            />
          </label>
          <label>
            Catégorie
            <select value={formulaire.categorie} onChange={(event) => changer({ categorie: event.target.value })}>
              {CATEGORIES_STOCK.map((categorie) => (
                <option key={categorie} value={categorie}>
                  {categorie}
                </option>
              ))}
            </select>
          </label>
          <label>
            Quantité initiale (modifications via « Mouvement »)
            <ChampNombre
              required
              min={0}
              step={0.01}
              disabled={enEdition}
              valeur={formulaire.quantite}
              changer={(valeur) => changer({ quantite: valeur })}
            />
          </label>
          <label>
            Unité
            <select value={formulaire.unite} onChange={(event) => changer({ unite: event.target.value })}>
              {UNITES_STOCK.map((unite) => (
                <option key={unite} value={unite}>
                  {unite}
                </option>
              ))}
            </select>
          </label>
          <label>
            Emplacement
            <input
              type="text"
              placeholder="Ex. Magasin principal"
              value={formulaire.emplacement}
              onChange={(event) => changer({ emplacement: event.target.value })}
            />
          </label>
          <label>
            Seuil d’alerte
            <ChampNombre
              min={0}
              step={0.01}
              valeur={formulaire.seuilAlerte}
              changer={(valeur) => changer({ seuilAlerte: valeur })}
            />
          </label>
          <label className="full">
            Observations
            <textarea
              placeholder="Facultatif"
              value={formulaire.observations}
              onChange={(event) => changer({ observations: event.target.value })}
            />
          </label>
          <ActionsDialogue annuler={fermer} valider={enEdition ? 'Enregistrer les modifications' : 'Créer le stock'} />
        </Formulaire>
      </Dialogue>
    );
  }

  function confirmationSuppression(article: ArticleStock) {
    return (
      <ConfirmationSuppression
        titre="Supprimer ce stock ?"
        fermer={() => setArticleASupprimer(null)}
        confirmer={supprimerArticle}
      >
        Le stock{' '}
        <strong>
          {article.code} · {article.produit}
        </strong>{' '}
        sera supprimé de cet ordinateur.
      </ConfirmationSuppression>
    );
  }

  return {
    recherche,
    setRecherche,
    filtres,
    uniteDe,
    ouvrirNouvelArticle,
    ouvrirNouvelIntrant,
    ouvrirModificationArticle,
    ouvrirMouvement,
    setArticleASupprimer,
    badgeAlerte,
    dialogues: () => (
      <>
        {articleEnMouvement && dialogueMouvement(articleEnMouvement)}
        {dialogueArticleOuvert && dialogueArticle()}
        {articleASupprimer && confirmationSuppression(articleASupprimer)}
      </>
    ),
  };
}
