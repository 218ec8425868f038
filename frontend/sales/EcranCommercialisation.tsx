// The commercial screen: sales with their payment state, the client register, the payments with
// their receipts. It holds no state: what it shows comes from the root view at each drawing.
import { enTexte, estEnregistrement } from '../data/vue';
import { fcfa, jour, ouTiret } from '../data/affichage';
import { formatNombre } from '../data/nombres';
import type { Client, Encaissement, Vente } from '../data/typesCommerciaux';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import type { RacineComplete } from '../kit/racine';
import { TableauRegistre } from '../kit/TableauRegistre';
import { filtrerClients, ventesAuNom } from './clients.rules';
import {
  etatPaiement,
  montantEncaisse,
  peutEncaisser,
  resteAPayer,
  totalDe,
  type EtatPaiement,
} from './encaissements.rules';
import { articlesVendables } from './ventes.rules';

export interface ActionsCommercialisation {
  ouvrirFiscalite(): void;
  ouvrirClient(): void;
  ouvrirVente(): void;
  ouvrirEncaissement(vente: Vente): void;
  imprimerFacture(vente: Vente): void;
  imprimerRecu(paiement: Encaissement): void;
}

interface Props {
  racine: RacineComplete;
  rechercheClients: string;
  chercherClients(texte: string): void;
  actions: ActionsCommercialisation;
}

export function EcranCommercialisation({ racine, rechercheClients, chercherClients, actions }: Props) {
  const { encaissements } = racine;
  const ventes = racine.ventes.filter(estEnregistrement);
  const clients = racine.clients.filter(estEnregistrement);
  const chiffreAffaires = ventes.reduce((somme, vente) => {
    const total = totalDe(vente);
    return Number.isFinite(total) ? somme + total : somme;
  }, 0);

  return (
    <section className="producersPage exploitationsPage commercialPage">
      <EnTeteModule
        eyebrow="GESTION AGRICOLE · ÉTAPE 16F"
        titre="Commercialisation"
        phrase="Ventes locales, reçus imprimables et sorties automatiques du stock."
        ajout="Nouvelle vente"
        ajouter={actions.ouvrirVente}
        actions={
          <>
            <button type="button" className="secondaryAction" onClick={actions.ouvrirFiscalite}>
              ⚙ Fiscalité
            </button>
            <button type="button" className="secondaryAction" onClick={actions.ouvrirClient}>
              + Nouveau client
            </button>
          </>
        }
      />

      <section className="stats compactStats commercialStats">
        <Chiffre label="Ventes" valeur={String(ventes.length)} note="opérations validées" />
        <Chiffre
          label="Chiffre d'affaires"
          valeur={fcfa(chiffreAffaires)}
          note="montant des ventes, non encaissé automatiquement"
        />
        <Chiffre
          label="Articles disponibles"
          valeur={String(articlesVendables(racine.articlesStock).length)}
          note="références avec stock positif"
        />
      </section>

      <TableauVentes ventes={ventes} encaissements={encaissements} actions={actions} />
      <TableauClients
        clients={clients}
        ventes={ventes}
        rechercheClients={rechercheClients}
        chercherClients={chercherClients}
      />
      <TableauRecus encaissements={encaissements} imprimerRecu={actions.imprimerRecu} />

      <p className="closingNote">
        Chaque vente déduit le stock une seule fois. Un versement confirmé crée une recette liée dans Finances, sans
        nouveau mouvement de stock. Les ventes historiques ne sont pas réputées encaissées automatiquement.
      </p>
    </section>
  );
}

function EtatPaiementBadge({ etat }: { etat: EtatPaiement }) {
  return <span className={etat === 'Soldée' ? 'status activeStatus' : 'status'}>{etat}</span>;
}

interface PropsVentes {
  ventes: Vente[];
  encaissements: Encaissement[];
  actions: ActionsCommercialisation;
}

function TableauVentes({ ventes, encaissements, actions }: PropsVentes) {
  return (
    <TableauRegistre
      classe="producerTablePanel"
      classeTableau="commercialTableWrap"
      colonnes={['Facture', 'Date', 'Client', 'Produit', 'Quantité', 'Montant TTC', 'Encaissé / Solde', 'Action']}
      vide={
        ventes.length === 0 && (
          <EtatVide
            signe="🛒"
            titre="Aucune vente enregistrée"
            ligne="Créez une vente à partir d'un article présent dans Stocks."
            action={{ libelle: 'Créer une vente', lancer: actions.ouvrirVente }}
          />
        )
      }
    >
      <tbody>
        {ventes.map((vente, rang) => {
          const paye = montantEncaisse(encaissements, vente.id);
          return (
            <tr key={rang}>
              <td>
                <strong>{enTexte(vente.code)}</strong>
              </td>
              <td>{jour(enTexte(vente.createdAt))}</td>
              <td>{enTexte(vente.client)}</td>
              <td>{enTexte(vente.produit)}</td>
              <td>
                {typeof vente.quantite === 'number' ? formatNombre(vente.quantite) : enTexte(vente.quantite)}{' '}
                {enTexte(vente.unite)}
              </td>
              <td>
                <strong>{fcfa(vente.total)}</strong>
              </td>
              <td>
                <div className="paymentCell">
                  <strong>{fcfa(paye)}</strong>
                  <span>{`Reste : ${fcfa(resteAPayer(vente, paye))}`}</span>
                  <EtatPaiementBadge etat={etatPaiement(vente, paye)} />
                </div>
              </td>
              <td>
                <div className="rowActions commercialRowActions">
                  <button type="button" className="secondary" onClick={() => actions.imprimerFacture(vente)}>
                    Imprimer facture
                  </button>
                  <button
                    type="button"
                    disabled={!peutEncaisser(vente, paye)}
                    onClick={() => actions.ouvrirEncaissement(vente)}
                  >
                    + Encaisser
                  </button>
                </div>
              </td>
            </tr>
          );
        })}
      </tbody>
    </TableauRegistre>
  );
}

interface PropsClients {
  clients: Client[];
  ventes: Vente[];
  rechercheClients: string;
  chercherClients(texte: string): void;
}

function TableauClients({ clients, ventes, rechercheClients, chercherClients }: PropsClients) {
  const clientsTrouves = filtrerClients(clients, rechercheClients);
  return (
    <TableauRegistre
      classe="commercialPanel"
      colonnes={['Code', 'Client', 'Téléphone', 'Adresse', 'Ventes associées au nom', 'Observations']}
      entete={
        <>
          <div className="panelTitle">
            <h2>{`Registre des clients (${clients.length})`}</h2>
          </div>
          <input
            type="search"
            className="clientSearchInput"
            aria-label="Rechercher un client"
            placeholder="Rechercher un client par nom, code, téléphone ou adresse…"
            value={rechercheClients}
            onChange={(event) => chercherClients(event.target.value)}
          />
        </>
      }
      vide={
        clients.length === 0 && (
          <p>
            Aucune fiche client. Les clients des ventes précédentes restent visibles dans l'historique des ventes et ne
            sont pas modifiés.
          </p>
        )
      }
    >
      <tbody>
        {clientsTrouves.map((client, rang) => (
          <tr key={rang}>
            <td>
              <strong>{enTexte(client.code)}</strong>
            </td>
            <td>{enTexte(client.nom)}</td>
            <td>{ouTiret(client.telephone)}</td>
            <td>{ouTiret(client.adresse)}</td>
            <td>{ventesAuNom(ventes, client.nom)}</td>
            <td>{ouTiret(client.observations)}</td>
          </tr>
        ))}
      </tbody>
    </TableauRegistre>
  );
}

function TableauRecus({
  encaissements,
  imprimerRecu,
}: {
  encaissements: Encaissement[];
  imprimerRecu(paiement: Encaissement): void;
}) {
  return (
    <TableauRegistre
      classe="commercialPanel"
      colonnes={['Reçu', 'Facture', 'Date', 'Montant', 'Mode', 'Action']}
      entete={
        <div className="panelTitle">
          <h2>{`Reçus des encaissements confirmés (${encaissements.length})`}</h2>
        </div>
      }
      vide={
        encaissements.length === 0 && (
          <p>
            Aucun paiement confirmé. Les modes de paiement déclarés sur les anciennes ventes ne constituent pas une
            preuve d’encaissement.
          </p>
        )
      }
    >
      <tbody>
        {encaissements.map((paiement, rang) => (
          <tr key={rang}>
            <td>
              <strong>{enTexte(paiement.code)}</strong>
            </td>
            <td>{enTexte(paiement.venteCode)}</td>
            <td>{enTexte(paiement.date)}</td>
            <td>{fcfa(paiement.montant)}</td>
            <td>{enTexte(paiement.mode)}</td>
            <td>
              <div className="rowActions">
                <button type="button" className="secondary" onClick={() => imprimerRecu(paiement)}>
                  Imprimer reçu
                </button>
              </div>
            </td>
          </tr>
        ))}
      </tbody>
    </TableauRegistre>
  );
}
