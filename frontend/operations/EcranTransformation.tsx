// The processing screen: its figures, the lot form, then the lot register.
import { formatDateFr } from '../data/affichage';
import { STATUTS_LOT, UNITES_LOT } from '../data/typesOperations';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { Formulaire } from '../kit/Formulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { TableauRegistre } from '../kit/TableauRegistre';
import { entreeSortie, rendementLot, type FormulaireLot } from './transformation.rules';
import { useEcranTransformation, type EcranTransformation as Ecran } from './useEcranTransformation';

const COLONNES = [
  'Date',
  'Référence',
  'Matière première',
  'Produit fini',
  'Entrée / Sortie',
  'Rendement',
  'Statut',
  'Actions',
];

type Champ = { champ: keyof FormulaireLot; libelle: string; indication: string };

const AVANT_QUANTITES: Champ[] = [
  { champ: 'reference', libelle: 'Référence du lot', indication: 'Ex. : TR-2026-001' },
  { champ: 'matiere', libelle: 'Matière première', indication: 'Ex. : Mangue fraîche' },
  { champ: 'produitFini', libelle: 'Produit fini', indication: 'Ex. : Mangue séchée' },
];
const QUANTITES: Champ[] = [
  { champ: 'quantiteEntree', libelle: 'Quantité entrante', indication: 'Ex. : 100' },
  { champ: 'quantiteSortie', libelle: 'Quantité sortante', indication: 'Ex. : 25' },
];
const APRES_LISTES: Champ[] = [
  { champ: 'atelier', libelle: 'Atelier / Site', indication: 'Ex. : Unité de transformation' },
  { champ: 'responsable', libelle: 'Responsable', indication: "Ex. : Chef d'atelier" },
];

export function EcranTransformation() {
  const ecran = useEcranTransformation();
  const { compteurs } = ecran;
  return (
    <section className="producersPage operationsPage">
      <EnTeteModule
        eyebrow="TIVORO QUOREL · VALORISATION AGRICOLE"
        titre="Transformation et production"
        phrase="Suivez vos lots de transformation, les matières premières et les produits finis."
      />

      <div className="compactStats">
        <Chiffre label="Total lots" valeur={compteurs.total} ton="teinte-vert" />
        <Chiffre label="Planifiés" valeur={compteurs.planifies} ton="teinte-ambre" />
        <Chiffre label="En cours" valeur={compteurs.enCours} ton="teinte-bleu" />
        <Chiffre label="Terminés" valeur={compteurs.termines} ton="teinte-vert" />
      </div>

      <FormulaireDuLot ecran={ecran} />
      <RegistreDesLots ecran={ecran} />
    </section>
  );
}

function FormulaireDuLot({ ecran }: { ecran: Ecran }) {
  const { formulaire, enEdition, changer, message } = ecran;
  const champTexte = ({ champ, libelle, indication }: Champ, genre?: 'requis' | 'decimal') => (
    <label key={champ}>
      {libelle}
      <input
        required={genre === 'requis'}
        inputMode={genre === 'decimal' ? 'decimal' : undefined}
        placeholder={indication}
        value={formulaire[champ]}
        onChange={(e) => changer(champ, e.target.value)}
      />
    </label>
  );
  const liste = (champ: 'unite' | 'statut', libelle: string, valeurs: readonly string[]) => (
    <label>
      {libelle}
      <Liste valeur={formulaire[champ]} valeurs={valeurs} changer={(v) => changer(champ, v)} />
    </label>
  );
  return (
    <section className="panel">
      <h2>{enEdition === null ? 'Nouveau lot de transformation' : 'Modifier un lot'}</h2>
      <p>La date, la référence, la matière première et le produit fini sont obligatoires.</p>
      <Formulaire className="formGrid" onSubmit={ecran.enregistrerLot}>
        <label>
          Date de production
          <input type="date" required value={formulaire.date} onChange={(e) => changer('date', e.target.value)} />
        </label>
        {AVANT_QUANTITES.map((champ) => champTexte(champ, 'requis'))}
        {QUANTITES.map((champ) => champTexte(champ, 'decimal'))}
        {liste('unite', 'Unité', UNITES_LOT)}
        {liste('statut', 'Statut', STATUTS_LOT)}
        {APRES_LISTES.map((champ) => champTexte(champ))}
        <label>
          Rendement indicatif
          <input readOnly className="yieldBox" value={rendementLot(formulaire)} />
        </label>
        <label className="full">
          Observations
          <textarea
            placeholder="Procédé utilisé, conditionnement, contrôles, remarques..."
            value={formulaire.observations}
            onChange={(e) => changer('observations', e.target.value)}
          />
        </label>
        <ActionsFormulaire
          valider={enEdition === null ? 'Enregistrer le lot' : 'Enregistrer les modifications'}
          annuler={enEdition === null ? undefined : ecran.annulerModification}
          libelleAnnuler="Annuler la modification"
        />
      </Formulaire>
      <LigneStatut
        message={message}
        ton={message.includes('succès') || message.includes('supprimé') ? 'succes' : 'avertissement'}
      />
    </section>
  );
}

function RegistreDesLots({ ecran }: { ecran: Ecran }) {
  const { lots, suppression } = ecran;
  return (
    <TableauRegistre
      classe="operationTablePanel"
      entete={
        <>
          <h2>{`Registre des transformations (${lots.length})`}</h2>
          <p>Historique enregistré localement sur cet appareil.</p>
        </>
      }
      colonnes={COLONNES}
      vide={
        lots.length === 0 && <p className="emptySentence">Aucun lot de transformation enregistré pour le moment.</p>
      }
    >
      <tbody>
        {lots.map((lot, rang) => (
          <tr key={`${rang}-${lot.id}`}>
            <td>{formatDateFr(lot.date, { sansControle: true })}</td>
            <td>
              <strong>{lot.reference}</strong>
            </td>
            <td>{lot.matiere}</td>
            <td>{lot.produitFini}</td>
            <td>{entreeSortie(lot)}</td>
            <td>{rendementLot(lot)}</td>
            <td>
              <strong>{lot.statut}</strong>
            </td>
            <td>
              <ActionsLigne
                modifier={() => ecran.modifierLot(lot)}
                supprimer={() => suppression.demander(lot.id)}
                confirmation={suppression.pour(lot.id, () => ecran.supprimerLot(lot.id))}
              />
            </td>
          </tr>
        ))}
      </tbody>
    </TableauRegistre>
  );
}
