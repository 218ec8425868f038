import { useMemo, useState, type FormEvent, type ReactNode } from 'react';
import { articleStockParDefaut } from '../data/defauts';
import { Chiffre } from '../kit/Chiffre';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import { TableauRegistre } from '../kit/TableauRegistre';
import type { EcranRacine, Racine } from '../kit/racine';
import type { ArticleStock, MouvementStock } from '../data/types';
import { dateHeure, nombre } from '../data/affichage';
import {
  CATEGORIES_STOCK,
  TYPES_MOUVEMENT,
  UNITES_STOCK,
  aUnHistorique,
  creerArticle,
  enregistrerMouvementSur,
  estEnAlerte,
  estIntrant,
  filtrerArticles,
  modifierArticle,
  mouvementsDesArticles,
  valeursArticle,
  type FormulaireArticle,
} from './stocks.rules';

export interface EcranStocksRacine extends EcranRacine {
  /** The inputs screen: the stock articles of category "Intrant", with the same dialogs. */
  ecranIntrants(): ReactNode;
}

export function useEcranStocks(racine: Racine): EcranStocksRacine {
  const [recherche, setRecherche] = useState('');
  const [dialogueArticleOuvert, setDialogueArticleOuvert] = useState(false);
  const [articleEnEdition, setArticleEnEdition] = useState<string | null>(null);
  const [formulaire, setFormulaire] = useState<FormulaireArticle>({ ...articleStockParDefaut });
  const [articleASupprimer, setArticleASupprimer] = useState<ArticleStock | null>(null);
  const [articleEnMouvement, setArticleEnMouvement] = useState<ArticleStock | null>(null);
  const [typeMouvement, setTypeMouvement] = useState<string>('Entrée');
  const [quantiteMouvement, setQuantiteMouvement] = useState(0);
  const [motifMouvement, setMotifMouvement] = useState('');

  const { articlesStock, mouvementsStock } = racine;
  const filtres = useMemo(() => filtrerArticles(articlesStock, recherche), [articlesStock, recherche]);
  const uniteDe = (stockId: string) => articlesStock.find((article) => article.id === stockId)?.unite ?? '';

  function ouvrirFormulaire(valeurs: FormulaireArticle, enEdition: string | null) {
    setArticleEnEdition(enEdition);
    setFormulaire(valeurs);
    setDialogueArticleOuvert(true);
  }

  const ouvrirNouvelArticle = () => ouvrirFormulaire({ ...articleStockParDefaut }, null);
  const ouvrirNouvelIntrant = () =>
    ouvrirFormulaire({ ...articleStockParDefaut, produit: '', categorie: 'Intrant', quantite: 0 }, null);

  function ouvrirModificationArticle(article: ArticleStock) {
    const { id: _id, code: _code, createdAt: _createdAt, ...valeurs } = article;
    ouvrirFormulaire(valeurs, article.id);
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
    if ('refus' in lu) return racine.afficherMessage(lu.refus);
    if (articleEnEdition !== null) {
      const modifie = modifierArticle(lu.valeurs, articleEnEdition, articlesStock);
      if ('refus' in modifie) return racine.afficherMessage(modifie.refus);
      if (!racine.remplacer({ articlesStock: modifie.articles })) return;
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
    const issue = enregistrerMouvementSur(
      articleEnMouvement.id,
      { type: typeMouvement, quantite: quantiteMouvement, motif: motifMouvement },
      articlesStock,
      crypto.randomUUID(),
      new Date(),
    );
    if ('refus' in issue) return racine.afficherMessage(issue.refus);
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
      racine.afficherMessage('Suppression refusée : cet article possède un historique');
      setArticleASupprimer(null);
      return;
    }
    const id = articleASupprimer.id;
    if (!racine.remplacer({ articlesStock: articlesStock.filter((article) => article.id !== id) })) return;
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

  function ecranStocks() {
    const { stockTotalKg, stockAutresUnites, nombreProduits, alertesStock } = racine.indicateurs;
    return (
      <section className="producersPage exploitationsPage">
        <EnTeteModule
          balise="div"
          eyebrow="GESTION"
          titre="Stocks"
          phrase="Suivez les articles, mouvements, emplacements et seuils d’alerte."
          ajout="Nouveau stock"
          ajouter={ouvrirNouvelArticle}
        />

        <section className="stats compactStats">
          <Chiffre label="Lignes de stock" valeur={String(articlesStock.length)} note="enregistrements locaux" />
          <Chiffre
            label="Quantité totale"
            valeur={`${nombre(stockTotalKg)} kg`}
            note={stockAutresUnites !== '' ? stockAutresUnites : 'kg et tonnes convertis en kg'}
          />
          <Chiffre label="Produits" valeur={String(nombreProduits)} note="références différentes" />
          <Chiffre label="Alertes" valeur={String(alertesStock)} note="au seuil minimum" />
        </section>

        <BarreFiltres
          libelle="Rechercher un stock"
          indication="Rechercher par produit, code, catégorie ou emplacement…"
          recherche={recherche}
          chercher={setRecherche}
        />

        <TableauRegistre
          classe="producerTablePanel exploitationTablePanel"
          classeTableau="stockCompactTable"
          colonnes={['Code', 'Produit', 'Catégorie', 'Quantité', 'Emplacement', 'Alerte', 'Actions']}
          vide={
            filtres.length === 0 &&
            (articlesStock.length === 0 ? (
              <EtatVide
                signe="📦"
                titre="Aucun stock enregistré"
                ligne="Ajoutez votre premier produit en stock."
                action={{ libelle: 'Nouveau stock', lancer: ouvrirNouvelArticle }}
              />
            ) : (
              <EtatVide signe="📦" titre="Aucun résultat" ligne="Modifiez votre recherche." />
            ))
          }
        >
          <tbody>
            {filtres.map((article) => (
              <tr key={article.id}>
                <td>
                  <strong>{article.code}</strong>
                </td>
                <td>
                  <div className="identityCell">
                    <span className="avatar">📦</span>
                    <div>
                      <strong>{article.produit}</strong>
                      <small>{article.observations || 'Sans observation'}</small>
                    </div>
                  </div>
                </td>
                <td>{article.categorie}</td>
                <td>
                  <strong>
                    {nombre(article.quantite)} {article.unite}
                  </strong>
                </td>
                <td>{article.emplacement || '—'}</td>
                <td>{badgeAlerte(article)}</td>
                <td>
                  <ActionsLigne
                    modifier={() => ouvrirModificationArticle(article)}
                    supprimer={() => setArticleASupprimer(article)}
                  >
                    <button type="button" className="secondary" onClick={() => ouvrirMouvement(article)}>
                      Mouvement
                    </button>
                  </ActionsLigne>
                </td>
              </tr>
            ))}
          </tbody>
        </TableauRegistre>

        <div className="panel producerTablePanel" style={{ marginTop: 18, padding: 16 }}>
          <h3>{`Historique des mouvements (${mouvementsStock.length})`}</h3>
          {mouvementsStock.length === 0 ? (
            <p>Aucun mouvement enregistré.</p>
          ) : (
            <TableMouvements mouvements={mouvementsStock} uniteDe={uniteDe} avecSoldes />
          )}
        </div>
      </section>
    );
  }

  function ecranIntrants() {
    const intrants = articlesStock.filter(estIntrant);
    const mouvementsIntrants = mouvementsDesArticles(mouvementsStock, intrants);
    const alertes = intrants.filter(estEnAlerte).length;
    return (
      <section className="producersPage exploitationsPage">
        <EnTeteModule
          balise="div"
          eyebrow="GESTION AGRICOLE · ÉTAPE 14"
          titre="Intrants"
          phrase="Semences, engrais et fournitures agricoles : un seul stock partagé avec le module Stocks."
          ajout="Nouvel intrant"
          ajouter={ouvrirNouvelIntrant}
        />

        <section className="stats compactStats">
          <Chiffre label="Références" valeur={String(intrants.length)} note="articles de catégorie Intrant" />
          <Chiffre label="Alertes" valeur={String(alertes)} note="au seuil ou en dessous" />
          <Chiffre
            label="Mouvements"
            valeur={String(mouvementsIntrants.length)}
            note="historique partagé avec Stocks"
          />
        </section>

        <TableauRegistre
          classe="producerTablePanel exploitationTablePanel"
          colonnes={['Code', 'Intrant', 'Quantité', 'Emplacement', 'Seuil', 'Actions']}
          vide={
            intrants.length === 0 && (
              <EtatVide
                signe="🧪"
                titre="Aucun intrant enregistré"
                ligne="Créez votre premier intrant. Il apparaîtra également dans Stocks."
                action={{ libelle: 'Créer un intrant', lancer: ouvrirNouvelIntrant }}
              />
            )
          }
        >
          <tbody>
            {intrants.map((article) => (
              <tr key={article.id}>
                <td>
                  <strong>{article.code}</strong>
                </td>
                <td>
                  <strong>{article.produit}</strong>
                  {article.observations ? <small> {article.observations}</small> : null}
                </td>
                <td>
                  {nombre(article.quantite)} {article.unite}
                </td>
                <td>{article.emplacement || '—'}</td>
                <td>{badgeAlerte(article)}</td>
                <td>
                  <ActionsLigne modifier={() => ouvrirModificationArticle(article)}>
                    <button type="button" className="secondary" onClick={() => ouvrirMouvement(article)}>
                      Entrée / sortie
                    </button>
                  </ActionsLigne>
                </td>
              </tr>
            ))}
          </tbody>
        </TableauRegistre>

        <div className="panel producerTablePanel" style={{ marginTop: 18, padding: 16 }}>
          <h3>{`Historique des intrants (${mouvementsIntrants.length})`}</h3>
          {mouvementsIntrants.length === 0 ? (
            <p>Aucun mouvement d'intrant enregistré.</p>
          ) : (
            <TableMouvements mouvements={mouvementsIntrants} uniteDe={uniteDe} avecSoldes={false} />
          )}
        </div>

        <p className="reportHint">
          Les fournisseurs, achats, affectations aux producteurs et parcelles seront ajoutés dans une étape distincte
          après validation de ce socle.
        </p>
      </section>
    );
  }

  function dialogueMouvement(article: ArticleStock) {
    const courant = articlesStock.find((candidat) => candidat.id === article.id) ?? article;
    const fermer = () => setArticleEnMouvement(null);
    return (
      <Dialogue eyebrow="MODULE STOCKS" titre={`Mouvement : ${article.produit}`} classe="producerModal" fermer={fermer}>
        <p>
          Quantité actuelle :{' '}
          <strong>
            {String(courant.quantite)} {courant.unite}
          </strong>
        </p>
        <form className="formGrid producerForm" onSubmit={enregistrerMouvement}>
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
          <div className="modalActions full">
            <button type="button" className="secondary" onClick={fermer}>
              Annuler
            </button>
            <button type="submit">Enregistrer le mouvement</button>
          </div>
        </form>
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
        <form className="formGrid producerForm" onSubmit={enregistrerArticle}>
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
          <div className="modalActions full">
            <button type="button" className="secondary" onClick={fermer}>
              Annuler
            </button>
            <button type="submit">{enEdition ? 'Enregistrer les modifications' : 'Créer le stock'}</button>
          </div>
        </form>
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
    ecran: ecranStocks,
    ecranIntrants,
    dialogues: () => (
      <>
        {articleEnMouvement && dialogueMouvement(articleEnMouvement)}
        {dialogueArticleOuvert && dialogueArticle()}
        {articleASupprimer && confirmationSuppression(articleASupprimer)}
      </>
    ),
  };
}

function TableMouvements({
  mouvements,
  uniteDe,
  avecSoldes,
}: {
  mouvements: readonly MouvementStock[];
  uniteDe: (stockId: string) => string;
  avecSoldes: boolean;
}) {
  return (
    <div className="tableWrap">
      <table>
        <thead>
          <tr>
            <th>Date</th>
            <th>Article</th>
            <th>Type</th>
            <th>Quantité</th>
            {avecSoldes && <th>Avant</th>}
            {avecSoldes && <th>Après</th>}
            <th>Motif</th>
          </tr>
        </thead>
        <tbody>
          {mouvements.map((mouvement) => {
            const unite = uniteDe(mouvement.stockId);
            return (
              <tr key={mouvement.id}>
                <td>{dateHeure(mouvement.createdAt)}</td>
                <td>{`${mouvement.stockCode} · ${mouvement.produit}`}</td>
                <td>{mouvement.type}</td>
                <td>{unite ? `${String(mouvement.quantite)} ${unite}` : String(mouvement.quantite)}</td>
                {avecSoldes && <td>{String(mouvement.avant)}</td>}
                {avecSoldes && <td>{String(mouvement.apres)}</td>}
                <td>{mouvement.motif}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
