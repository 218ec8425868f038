// The stocks screen: every article, its alert badge, and the whole movement history.
import type { Racine } from '../kit/racine';
import { cleDe } from '../data/vue';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import { TableauRegistre } from '../kit/TableauRegistre';
import { nombre, ouTiret } from '../data/affichage';
import type { ArticlesStock } from './useEcranStocks';
import { TableMouvements } from './TableMouvements';

interface Props {
  racine: Racine;
  stocks: ArticlesStock;
}

export function EcranStocks({ racine, stocks }: Props) {
  const { articlesStock, mouvementsStock } = racine;
  const {
    filtres,
    recherche,
    setRecherche,
    uniteDe,
    ouvrirNouvelArticle,
    ouvrirModificationArticle,
    ouvrirMouvement,
    setArticleASupprimer,
    badgeAlerte,
  } = stocks;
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
          {filtres.map((article, rang) => (
            <tr key={cleDe(article, rang)}>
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
              <td>{ouTiret(article.emplacement)}</td>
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
