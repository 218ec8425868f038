// The harvests screen: its figures, the search and the table with each harvest's entry into stock.
import { fcfa, jour, nombre } from '../data/affichage';
import type { Recolte } from '../data/types';
import { cleDe } from '../data/vue';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import type { Racine } from '../kit/racine';
import { TableauRegistre } from '../kit/TableauRegistre';
import { postingDe } from './recoltes.rules';

export interface ActionsRecoltes {
  ouvrirNouvelle(): void;
  ouvrirModification(recolte: Recolte): void;
  demanderSuppression(recolte: Recolte): void;
  entrerEnStock(recolte: Recolte): void;
}

interface Props {
  racine: Racine;
  recherche: string;
  chercher(texte: string): void;
  /** The harvests the search finds, in register order. */
  filtrees: readonly Recolte[];
  actions: ActionsRecoltes;
}

export function EcranRecoltes({ racine, recherche, chercher, filtrees, actions }: Props) {
  const { recoltes, entreesStock } = racine;
  const { quantiteRecoltee, nombreCultures, valeurEstimee } = racine.indicateurs;
  return (
    <section className="producersPage exploitationsPage">
      <EnTeteModule
        balise="div"
        eyebrow="PRODUCTION"
        titre="Récoltes"
        phrase="Enregistrez les récoltes et créez des lots de stock traçables, sans transfert automatique des anciennes données."
        ajout="Nouvelle récolte"
        ajouter={actions.ouvrirNouvelle}
      />

      <section className="stats compactStats">
        <Chiffre label="Total" valeur={String(recoltes.length)} note="récoltes enregistrées" />
        <Chiffre label="Quantité totale" valeur={nombre(quantiteRecoltee)} note="toutes unités confondues" />
        <Chiffre label="Cultures" valeur={String(nombreCultures)} note="produits récoltés" />
        <Chiffre label="Valeur estimée" valeur={fcfa(valeurEstimee)} note="quantité × prix unitaire" />
      </section>

      <BarreFiltres
        libelle="Rechercher une récolte"
        indication="Rechercher par code, culture, producteur, exploitation…"
        recherche={recherche}
        chercher={chercher}
      />

      <TableauRegistre
        classe="producerTablePanel exploitationTablePanel"
        classeTableau="harvestCompactTable"
        colonnes={[
          'Code',
          'Culture',
          'Producteur',
          'Exploitation',
          'Date',
          'Quantité',
          'Prix unitaire',
          'Entrée stock',
          'Actions',
        ]}
        vide={
          filtrees.length === 0 &&
          (recoltes.length === 0 ? (
            <EtatVide
              signe="🌾"
              titre="Aucune récolte enregistrée"
              ligne="Ajoutez votre première récolte pour commencer."
              action={{ libelle: 'Nouvelle récolte', lancer: actions.ouvrirNouvelle }}
            />
          ) : (
            <EtatVide signe="🌾" titre="Aucun résultat" ligne="Modifiez votre recherche." />
          ))
        }
      >
        <tbody>
          {filtrees.map((recolte, rang) => {
            const posting = postingDe(recolte, entreesStock);
            const enSacs = recolte.unite === 'sacs';
            return (
              <tr key={cleDe(recolte, rang)}>
                <td>
                  <strong>{recolte.code}</strong>
                </td>
                <td>
                  <div className="identityCell">
                    <span className="avatar">🌾</span>
                    <div>
                      <strong>{recolte.culture}</strong>
                      <small>{recolte.observations || 'Sans observation'}</small>
                    </div>
                  </div>
                </td>
                <td>{racine.nomProducteur(recolte.producteurId)}</td>
                <td>{racine.nomExploitation(recolte.exploitationId)}</td>
                <td>{jour(recolte.dateRecolte)}</td>
                <td>
                  <strong>
                    {nombre(recolte.quantite)} {recolte.unite}
                  </strong>
                </td>
                {/* A price stored as text is read as a number here, as the sums read it. */}
                <td>{Number(recolte.prixVente) === 0 ? '—' : `${nombre(recolte.prixVente)} FCFA`}</td>
                <td>
                  {posting ? (
                    `✓ ${posting.stockCode}`
                  ) : (
                    <button
                      type="button"
                      className="secondary"
                      disabled={enSacs}
                      title={enSacs ? 'Pesée requise : kg ou tonnes' : 'Créer un lot de stock traçable'}
                      onClick={() => actions.entrerEnStock(recolte)}
                    >
                      + Entrer en stock
                    </button>
                  )}
                </td>
                <td>
                  <ActionsLigne
                    bloquees={posting !== undefined}
                    modifier={() => actions.ouvrirModification(recolte)}
                    supprimer={() => actions.demanderSuppression(recolte)}
                  />
                </td>
              </tr>
            );
          })}
        </tbody>
      </TableauRegistre>
    </section>
  );
}
