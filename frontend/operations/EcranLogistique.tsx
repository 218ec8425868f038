// The delivery screen: its figures, the delivery form, then the delivery register.
import { formatDateFr, ouTiret } from '../data/affichage';
import { STATUTS_LIVRAISON } from '../data/typesOperations';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Badge } from '../kit/Badge';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { Formulaire } from '../kit/Formulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { TableauRegistre } from '../kit/TableauRegistre';
import { produitEtQuantite, teinteLivraison, trajet, type FormulaireLivraison } from './logistique.rules';
import { useEcranLogistique, type EcranLogistique as Ecran } from './useEcranLogistique';

const COLONNES = ['Date', 'Référence', 'Produit / Quantité', 'Trajet', 'Transporteur', 'Statut', 'Actions'];

/** The one-line text fields of the form, in their order, after the date. */
const CHAMPS_TEXTE: { champ: keyof FormulaireLivraison; libelle: string; indication: string }[] = [
  { champ: 'reference', libelle: 'Référence / Bon de livraison', indication: 'Ex. : BL-2026-001' },
  { champ: 'produit', libelle: 'Produit transporté', indication: 'Ex. : Maïs' },
  { champ: 'quantite', libelle: 'Quantité et unité', indication: 'Ex. : 2 500 kg' },
  { champ: 'origine', libelle: 'Lieu de départ', indication: 'Ex. : Coopérative pilote' },
  { champ: 'destination', libelle: 'Destination', indication: 'Ex. : Marché central' },
  { champ: 'transporteur', libelle: 'Transporteur / Chauffeur', indication: 'Ex. : Transporteur local' },
];

export function EcranLogistique() {
  const ecran = useEcranLogistique();
  const { compteurs } = ecran;
  return (
    <section className="producersPage operationsPage">
      <EnTeteModule
        eyebrow="TIVORO QUOREL · TRANSPORT AGRICOLE"
        titre="Logistique et livraisons"
        phrase="Planifiez les expéditions et suivez les produits agricoles jusqu'à leur destination."
      />

      <div className="compactStats">
        <Chiffre label="Total livraisons" valeur={compteurs.total} />
        <Chiffre label="Planifiées" valeur={compteurs.planifiees} />
        <Chiffre label="En cours" valeur={compteurs.enCours} />
        <Chiffre label="Livrées" valeur={compteurs.livrees} />
      </div>

      <FormulaireDeLivraison ecran={ecran} />
      <RegistreDesLivraisons ecran={ecran} />
    </section>
  );
}

function FormulaireDeLivraison({ ecran }: { ecran: Ecran }) {
  const { formulaire, enEdition, changer } = ecran.edition;
  return (
    <section className="panel">
      <h2>{enEdition === null ? 'Nouvelle livraison' : 'Modifier une livraison'}</h2>
      <p>Les champs date, référence, produit et destination sont obligatoires.</p>
      <Formulaire className="formGrid" onSubmit={ecran.enregistrerLivraison}>
        <label htmlFor="log-date">
          Date de livraison
          <input id="log-date" type="date" value={formulaire.date} onChange={(e) => changer('date', e.target.value)} />
        </label>
        {CHAMPS_TEXTE.map(({ champ, libelle, indication }) => (
          <label key={champ} htmlFor={`log-${champ}`}>
            {libelle}
            <input
              id={`log-${champ}`}
              placeholder={indication}
              value={formulaire[champ]}
              onChange={(e) => changer(champ, e.target.value)}
            />
          </label>
        ))}
        <label htmlFor="log-statut">
          Statut de livraison
          <Liste
            id="log-statut"
            valeur={formulaire.statut}
            valeurs={STATUTS_LIVRAISON}
            changer={(v) => changer('statut', v)}
          />
        </label>
        <label htmlFor="log-observations" className="full">
          Observations
          <textarea
            id="log-observations"
            rows={3}
            placeholder="État des produits, véhicule, conditions de livraison..."
            value={formulaire.observations}
            onChange={(e) => changer('observations', e.target.value)}
          />
        </label>
        <ActionsFormulaire
          valider={enEdition === null ? 'Enregistrer la livraison' : 'Enregistrer les modifications'}
          annuler={enEdition === null ? undefined : ecran.annulerModification}
          libelleAnnuler="Annuler la modification"
        />
      </Formulaire>
      <LigneStatut message={ecran.message} ton={ecran.message.includes('succès') ? 'succes' : 'avertissement'} />
    </section>
  );
}

function RegistreDesLivraisons({ ecran }: { ecran: Ecran }) {
  const { livraisons, suppression } = ecran;
  return (
    <TableauRegistre
      classe="operationTablePanel"
      entete={
        <>
          <h2>{`Registre des livraisons (${livraisons.length})`}</h2>
          <p>Historique enregistré localement sur cet appareil.</p>
        </>
      }
      colonnes={COLONNES}
      vide={livraisons.length === 0 && <p className="emptySentence">Aucune livraison enregistrée pour le moment.</p>}
    >
      <tbody>
        {livraisons.map((livraison, rang) => (
          <tr key={`${rang}-${livraison.id}`}>
            <td>{formatDateFr(livraison.date, { sansControle: true })}</td>
            <td>
              <strong>{livraison.reference}</strong>
            </td>
            <td>{produitEtQuantite(livraison)}</td>
            <td>{trajet(livraison)}</td>
            <td>{ouTiret(livraison.transporteur)}</td>
            <td>
              <Badge teinte={teinteLivraison(livraison.statut)}>{livraison.statut}</Badge>
            </td>
            <td>
              <ActionsLigne
                modifier={() => ecran.modifierLivraison(livraison)}
                supprimer={() => suppression.demander(livraison.id)}
                confirmation={suppression.pour(livraison.id, () => ecran.supprimerLivraison(livraison.id))}
              />
            </td>
          </tr>
        ))}
      </tbody>
    </TableauRegistre>
  );
}
