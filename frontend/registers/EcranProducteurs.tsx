// The producers screen as drawn: its figures, the search and filter bar, and the table of the
// producers they keep, drawn a window of rows at a time.
import { memo, useRef } from 'react';
import { ouTiret } from '../data/affichage';
import type { Producteur } from '../data/types';
import { cleDe } from '../data/vue';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import type { Racine } from '../kit/racine';
import { TableauRegistre } from '../kit/TableauRegistre';
import { LigneReservee, useFenetreLignes } from './fenetreLignes';
import { localisation } from './localisation';
import { FILTRES_STATUT_PRODUCTEUR, initiales, nomComplet } from './producteurs.rules';

interface ActionsProducteur {
  modifier(producteur: Producteur): void;
  supprimer(producteur: Producteur): void;
}

interface Props extends ActionsProducteur {
  racine: Racine;
  /** The producers the search and the filter keep, in register order. */
  filtres: readonly Producteur[];
  recherche: string;
  chercher(texte: string): void;
  statut: string;
  filtrer(statut: string): void;
  ajouter(): void;
}

export function EcranProducteurs({ racine, filtres, ajouter, modifier, supprimer, ...barre }: Props) {
  const { producteurs, indicateurs } = racine;
  return (
    <section className="producersPage">
      <EnTeteModule
        eyebrow="REGISTRE MÉTIER"
        titre="Producteurs"
        phrase="Gérez les producteurs, leurs coordonnées et leurs principales activités agricoles."
        ajout="Ajouter un producteur"
        ajouter={ajouter}
      />

      <div className="stats compactStats">
        <Chiffre label="Total" valeur={producteurs.length} note="fiches enregistrées" />
        <Chiffre label="Actifs" valeur={indicateurs.producteursActifs} note="producteurs suivis" />
        <Chiffre label="Femmes" valeur={indicateurs.nombreFemmes} note="dans le registre" />
        <Chiffre label="Régions" valeur={indicateurs.nombreRegions} note="couverture actuelle" />
      </div>

      <BarreFiltres
        libelle="Rechercher un producteur"
        indication="Rechercher par nom, code, téléphone, commune…"
        recherche={barre.recherche}
        chercher={barre.chercher}
        statut={{ valeur: barre.statut, options: FILTRES_STATUT_PRODUCTEUR, changer: barre.filtrer }}
      />

      <TableauRegistre
        classe="producerTablePanel"
        classeTableau="tableFenetree"
        barreEnBas
        colonnes={['Code', 'Producteur', 'Contact', 'Localisation', 'Production', 'Statut', 'Actions']}
        vide={
          filtres.length === 0 &&
          (producteurs.length > 0 ? (
            <EtatVide signe="👨🏾‍🌾" titre="Aucun résultat" ligne="Modifiez les critères de recherche." />
          ) : (
            <EtatVide
              signe="👨🏾‍🌾"
              titre="Votre registre est vide"
              ligne="Enregistrez votre premier producteur pour commencer."
              action={{ libelle: 'Ajouter un producteur', lancer: ajouter }}
            />
          ))
        }
      >
        <CorpsProducteurs liste={filtres} modifier={modifier} supprimer={supprimer} />
      </TableauRegistre>
    </section>
  );
}

/** The table's body: only the rows on screen are drawn once the register is long. */
function CorpsProducteurs({ liste, modifier, supprimer }: ActionsProducteur & { liste: readonly Producteur[] }) {
  const corps = useRef<HTMLTableSectionElement>(null);
  const { debut, fin, avant, apres } = useFenetreLignes(liste.length, corps);
  return (
    <tbody ref={corps}>
      <LigneReservee hauteur={avant} colonnes={7} />
      {liste.slice(debut, fin).map((p, rang) => (
        <LigneProducteur key={cleDe(p, debut + rang)} producteur={p} modifier={modifier} supprimer={supprimer} />
      ))}
      <LigneReservee hauteur={apres} colonnes={7} />
    </tbody>
  );
}

// Memoised so that a keystroke in the search only touches the rows that appear or disappear: the
// two actions must keep their identity from one render to the next.
const LigneProducteur = memo(function LigneProducteur({
  producteur: p,
  modifier,
  supprimer,
}: ActionsProducteur & { producteur: Producteur }) {
  return (
    <tr>
      <td>
        <strong>{p.code}</strong>
      </td>
      <td>
        <div className="identityCell">
          <span className="avatar smallAvatar">{initiales(p)}</span>
          <div>
            <strong>{nomComplet(p)}</strong>
            <small>{p.sexe}</small>
          </div>
        </div>
      </td>
      <td>{ouTiret(p.telephone)}</td>
      <td>{localisation(p.village, p.commune, p.region)}</td>
      <td>{p.production}</td>
      <td>
        <span className={p.statut === 'Actif' ? 'status activeStatus' : 'status'}>{p.statut}</span>
      </td>
      <td>
        <ActionsLigne modifier={() => modifier(p)} supprimer={() => supprimer(p)} />
      </td>
    </tr>
  );
});
