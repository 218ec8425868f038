import { useState, type FormEvent } from 'react';
import { formatDateFr } from '../data/affichage';
import { aujourdhuiLocal } from '../data/defauts';
import { CLES } from '../data/registres';
import { STATUTS_LOT, UNITES_LOT } from '../data/typesOperations';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { TableauRegistre } from '../kit/TableauRegistre';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import {
  compteursLots,
  entreeSortie,
  estLotTransformation,
  formulaireDeLot,
  lotTransformationParDefaut,
  refusLot,
  rendementLot,
  type FormulaireLot,
  type LotStocke,
} from './transformation.rules';
import { useRegistre } from '../kit/useRegistre';
import { useSuppressionEnLigne } from './useSuppressionEnLigne';
import { Formulaire } from '../kit/Formulaire';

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
const ECHEC = "Impossible d'enregistrer localement. Vérifiez l'espace disponible.";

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
  const registre = useRegistre(CLES.lotsTransformation, estLotTransformation);
  const lots = registre.liste;
  const [formulaire, setFormulaire] = useState<FormulaireLot>(() => lotTransformationParDefaut(aujourdhuiLocal()));
  const [enEdition, setEnEdition] = useState<string | null>(null);
  const suppression = useSuppressionEnLigne<string>();
  const [message, setMessage] = useState('');
  const compteurs = compteursLots(lots);

  function changer(champ: keyof FormulaireLot, valeur: string) {
    setFormulaire((courant) => ({ ...courant, [champ]: valeur }));
    setMessage('');
  }

  function reinitialiserFormulaireLot() {
    setFormulaire(lotTransformationParDefaut(aujourdhuiLocal()));
    setEnEdition(null);
  }

  function enregistrerLot(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const refus = refusLot(formulaire);
    if (refus) return setMessage(refus);
    // The record is the form's fields as they stand, with its id: an edit replaces the stored lot.
    const lot = { ...formulaire, id: enEdition ?? crypto.randomUUID() };
    const suivante =
      enEdition === null
        ? registre.ajouter(lot, true)
        : registre.remplacer(
            (stocke) => stocke.id === enEdition,
            () => lot,
          );
    const ecrit = registre.ecrire(suivante, ECHEC);
    if (!ecrit.ok) return setMessage(ecrit.error);
    setMessage(enEdition === null ? 'Lot de transformation enregistré avec succès.' : 'Lot modifié avec succès.');
    reinitialiserFormulaireLot();
  }

  function modifierLot(lot: LotStocke) {
    setFormulaire(formulaireDeLot(lot));
    setEnEdition(lot.id);
    suppression.fermer();
    setMessage('');
    window.scrollTo({ top: 0, behavior: 'smooth' });
  }

  function annulerModification() {
    reinitialiserFormulaireLot();
    setMessage('');
  }

  function supprimerLot(id: string) {
    const ecrit = registre.ecrire(
      registre.retirer((lot) => lot.id === id),
      ECHEC,
    );
    if (!ecrit.ok) return setMessage(ecrit.error);
    suppression.fermer();
    if (enEdition === id) reinitialiserFormulaireLot();
    setMessage('Lot supprimé.');
  }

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

      <section className="panel">
        <h2>{enEdition === null ? 'Nouveau lot de transformation' : 'Modifier un lot'}</h2>
        <p>La date, la référence, la matière première et le produit fini sont obligatoires.</p>
        <Formulaire className="formGrid" onSubmit={enregistrerLot}>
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
            nouveau="Enregistrer le lot"
            enEdition={enEdition !== null}
            annuler={annulerModification}
          />
        </Formulaire>
        <LigneStatut
          message={message}
          ton={message.includes('succès') || message.includes('supprimé') ? 'succes' : 'avertissement'}
        />
      </section>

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
                  modifier={() => modifierLot(lot)}
                  supprimer={() => suppression.demander(lot.id)}
                  confirmation={suppression.pour(lot.id, () => supprimerLot(lot.id))}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>
    </section>
  );
}
