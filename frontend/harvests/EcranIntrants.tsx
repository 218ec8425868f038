// The inputs screen: the stock articles of category "Intrant", with the stocks screen's dialogs.
import type { Racine } from '../kit/racine';
import { cleDe } from '../data/vue';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import { TableauRegistre } from '../kit/TableauRegistre';
import { nombre, ouTiret } from '../data/affichage';
import type { ArticlesStock } from './useEcranStocks';
import { estEnAlerte, estIntrant, mouvementsDesArticles } from './stocks.rules';
import { TableMouvements } from './TableMouvements';

interface Props {
  racine: Racine;
  stocks: ArticlesStock;
}

export function EcranIntrants({ racine, stocks }: Props) {
  const { articlesStock, mouvementsStock } = racine;
  const { ouvrirNouvelIntrant, ouvrirModificationArticle, ouvrirMouvement, badgeAlerte, uniteDe } = stocks;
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
        <Chiffre label="Mouvements" valeur={String(mouvementsIntrants.length)} note="historique partagé avec Stocks" />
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
          {intrants.map((article, rang) => (
            <tr key={cleDe(article, rang)}>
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
              <td>{ouTiret(article.emplacement)}</td>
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
