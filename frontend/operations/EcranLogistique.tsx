import { useState, type FormEvent } from 'react';
import { formatDateFr } from '../data/affichage';
import { aujourdhuiLocal } from '../data/defauts';
import { CLES } from '../data/registres';
import { STATUTS_LIVRAISON, type Livraison } from '../data/typesOperations';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { TableauRegistre } from '../kit/TableauRegistre';
import { Badge } from '../kit/Badge';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import {
  compteursLivraisons,
  estLivraison,
  formulaireDeLivraison,
  livraisonDepuisFormulaire,
  livraisonVide,
  produitEtQuantite,
  refusLivraison,
  teinteLivraison,
  trajet,
  type FormulaireLivraison,
} from './logistique.rules';
import { useRegistre } from '../kit/useRegistre';
import { useSuppressionEnLigne } from './useSuppressionEnLigne';
import { Formulaire } from '../kit/Formulaire';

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
  const registre = useRegistre(CLES.livraisons, estLivraison);
  const livraisons = registre.liste;
  const [formulaire, setFormulaire] = useState<FormulaireLivraison>(() => livraisonVide(aujourdhuiLocal()));
  const [enEdition, setEnEdition] = useState<string | null>(null);
  const suppression = useSuppressionEnLigne<string>();
  const [message, setMessage] = useState('');
  const compteurs = compteursLivraisons(livraisons);

  function changer(champ: keyof FormulaireLivraison, valeur: string) {
    setFormulaire((courant) => ({ ...courant, [champ]: valeur }));
  }

  function reinitialiser() {
    setFormulaire(livraisonVide(aujourdhuiLocal()));
    setEnEdition(null);
  }

  function enregistrerLivraison(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const refus = refusLivraison(formulaire);
    if (refus) return setMessage(refus);
    const livraison = livraisonDepuisFormulaire(formulaire, enEdition ?? crypto.randomUUID());
    const suivante =
      enEdition === null
        ? registre.ajouter(livraison)
        : registre.remplacer(
            (l) => l.id === enEdition,
            () => livraison,
          );
    const ecrit = registre.ecrire(suivante, "Échec de l'enregistrement. Vérifiez l'espace de stockage disponible.");
    if (!ecrit.ok) return setMessage(ecrit.error);
    reinitialiser();
    setMessage(enEdition === null ? 'Livraison enregistrée avec succès.' : 'Livraison modifiée avec succès.');
  }

  function modifierLivraison(livraison: Livraison) {
    setEnEdition(livraison.id);
    suppression.fermer();
    setFormulaire(formulaireDeLivraison(livraison));
    setMessage('Modification en cours : enregistrez ou annulez vos changements.');
    window.scrollTo({ top: 0, behavior: 'smooth' });
  }

  function annulerModification() {
    reinitialiser();
    setMessage('');
  }

  function supprimerLivraison(id: string) {
    const ecrit = registre.ecrire(
      registre.retirer((l) => l.id === id),
      "La suppression n'a pas pu être enregistrée.",
    );
    if (!ecrit.ok) return setMessage(ecrit.error);
    suppression.fermer();
    if (enEdition === id) reinitialiser();
    setMessage('Livraison supprimée.');
  }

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

      <section className="panel">
        <h2>{enEdition === null ? 'Nouvelle livraison' : 'Modifier une livraison'}</h2>
        <p>Les champs date, référence, produit et destination sont obligatoires.</p>
        <Formulaire className="formGrid" onSubmit={enregistrerLivraison}>
          <label htmlFor="log-date">
            Date de livraison
            <input
              id="log-date"
              type="date"
              value={formulaire.date}
              onChange={(e) => changer('date', e.target.value)}
            />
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
            nouveau="Enregistrer la livraison"
            enEdition={enEdition !== null}
            annuler={annulerModification}
          />
        </Formulaire>
        <LigneStatut message={message} ton={message.includes('succès') ? 'succes' : 'avertissement'} />
      </section>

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
              <td>{livraison.transporteur || '—'}</td>
              <td>
                <Badge teinte={teinteLivraison(livraison.statut)}>{livraison.statut}</Badge>
              </td>
              <td>
                <ActionsLigne
                  modifier={() => modifierLivraison(livraison)}
                  supprimer={() => suppression.demander(livraison.id)}
                  confirmation={suppression.pour(livraison.id, () => supprimerLivraison(livraison.id))}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>
    </section>
  );
}
