// The finance journal: its figures over every entry, and the entries the search and filter keep.
import { enTexte } from '../data/vue';
import { fcfa, formatDateFr } from '../data/affichage';
import type { OperationFinanciere } from '../data/types';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import type { RacineComplete } from '../kit/racine';
import { TableauRegistre } from '../kit/TableauRegistre';
import { FILTRES_TYPE } from './finances.rules';

interface Props {
  racine: RacineComplete;
  filtrees: readonly OperationFinanciere[];
  recherche: string;
  chercher(texte: string): void;
  filtreType: string;
  filtrer(type: string): void;
  protegee(operation: OperationFinanciere): boolean;
  ouvrirNouvelleOperation(): void;
  ouvrirModificationOperation(operation: OperationFinanciere): void;
  demanderSuppression(operation: OperationFinanciere): void;
}

export function EcranFinances(props: Props) {
  const { racine, filtrees, protegee } = props;
  const { totalRecettes, totalDepenses, soldeTresorerie } = racine.indicateurs;
  const nombre = racine.operationsFinancieres.length;
  return (
    <section className="producersPage exploitationsPage">
      <EnTeteModule
        eyebrow="GESTION"
        titre="Finances"
        phrase="Enregistrez simplement les recettes et les dépenses de votre structure."
        ajout="Nouvelle opération"
        ajouter={props.ouvrirNouvelleOperation}
      />

      <section className="stats compactStats">
        <Chiffre label="Recettes" valeur={fcfa(totalRecettes)} note="entrées enregistrées" />
        <Chiffre label="Dépenses" valeur={fcfa(totalDepenses)} note="sorties enregistrées" />
        <Chiffre label="Solde" valeur={fcfa(soldeTresorerie)} note="recettes − dépenses" />
        <Chiffre label="Opérations" valeur={String(nombre)} note="enregistrements locaux" />
      </section>

      <BarreFiltres
        libelle="Rechercher une opération"
        indication="Rechercher par code, libellé, catégorie ou mode de paiement…"
        recherche={props.recherche}
        chercher={props.chercher}
        statut={{ libelle: 'Type', valeur: props.filtreType, options: FILTRES_TYPE, changer: props.filtrer }}
      />

      <TableauRegistre
        classe="producerTablePanel exploitationTablePanel"
        classeTableau="tableAjustee"
        colonnes={['Code', 'Type', 'Date', 'Libellé', 'Catégorie', 'Montant', 'Paiement', 'Actions']}
        vide={
          filtrees.length === 0 &&
          (nombre === 0 ? (
            <EtatVide
              signe="💰"
              titre="Aucune opération enregistrée"
              ligne="Ajoutez votre première recette ou dépense."
              action={{ libelle: 'Nouvelle opération', lancer: props.ouvrirNouvelleOperation }}
            />
          ) : (
            <EtatVide signe="💰" titre="Aucun résultat" ligne="Modifiez votre recherche." />
          ))
        }
      >
        <tbody>
          {filtrees.map((operation, rang) => {
            const recette = operation.type === 'Recette';
            return (
              <tr key={rang}>
                <td>
                  <strong>{enTexte(operation.code)}</strong>
                </td>
                <td>
                  <span className={recette ? 'status activeStatus' : 'status'}>{enTexte(operation.type)}</span>
                </td>
                <td>{formatDateFr(operation.dateOperation)}</td>
                <td>
                  <div className="identityCell">
                    <span className="avatar">{recette ? '↗' : '↘'}</span>
                    <div>
                      <strong>{enTexte(operation.libelle)}</strong>
                      <small>{enTexte(operation.observations) || 'Sans observation'}</small>
                    </div>
                  </div>
                </td>
                <td>{enTexte(operation.categorie)}</td>
                <td>
                  <strong>{fcfa(operation.montant)}</strong>
                </td>
                <td>{enTexte(operation.modePaiement)}</td>
                <td>
                  <ActionsLigne
                    bloquees={protegee(operation)}
                    modifier={() => props.ouvrirModificationOperation(operation)}
                    supprimer={() => props.demanderSuppression(operation)}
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
