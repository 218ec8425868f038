import { memo, useCallback, useMemo, useRef, useState, type FormEvent } from 'react';
import { producteurParDefaut } from '../data/defauts';
import { Dialogue } from '../kit/Dialogue';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import { TableauRegistre } from '../kit/TableauRegistre';
import type { EcranRacine, Racine } from '../kit/racine';
import type { Producteur } from '../data/types';
import { cleDe, remplacerEnregistrement } from '../data/vue';
import { Chiffre } from '../kit/Chiffre';
import { LigneReservee, useFenetreLignes } from './fenetreLignes';
import { localisation } from './localisation';
import {
  filtrerProducteurs,
  formulaireDepuisProducteur,
  initiales,
  nouveauProducteur,
  PRODUCTIONS,
  texteRechercheProducteur,
  type FormulaireProducteur,
} from './producteurs.rules';
import { ActionsDialogue } from '../kit/ActionsDialogue';
import { Formulaire } from '../kit/Formulaire';

const STATUTS = ['Tous', 'Actif', 'Inactif'];

export interface EcranProducteursRacine extends EcranRacine {
  ouvrirNouveauProducteur(): void;
  ouvrirModificationProducteur(producteur: Producteur): void;
}

/**
 * The producers screen, part of the root view: the root view calls this hook on every render, so
 * the search, the filter, the dialog and its form survive a change of module.
 */
export function useEcranProducteurs(racine: Racine): EcranProducteursRacine {
  const [dialogueProducteurOuvert, setDialogueOuvert] = useState(false);
  const [producteurEnEdition, setEnEdition] = useState<Producteur | null>(null);
  const [formulaireProducteur, setFormulaire] = useState<FormulaireProducteur>({ ...producteurParDefaut });
  const [producteurASupprimer, setASupprimer] = useState<Producteur | null>(null);
  const [rechercheProducteurs, setRecherche] = useState('');
  const [statutProducteurs, setStatut] = useState('Tous');

  const { producteurs } = racine;
  const textesRecherche = useMemo(() => producteurs.map(texteRechercheProducteur), [producteurs]);
  const producteursFiltres = useMemo(
    () => filtrerProducteurs(producteurs, rechercheProducteurs, statutProducteurs, textesRecherche),
    [producteurs, rechercheProducteurs, statutProducteurs, textesRecherche],
  );

  const ouvrirModificationProducteur = useCallback((producteur: Producteur) => {
    setEnEdition(producteur);
    setFormulaire(formulaireDepuisProducteur(producteur));
    setDialogueOuvert(true);
  }, []);

  function ouvrirNouveauProducteur() {
    setEnEdition(null);
    setFormulaire({ ...producteurParDefaut, region: racine.structure.region, commune: racine.structure.commune });
    setDialogueOuvert(true);
  }

  function changer(champ: keyof FormulaireProducteur, valeur: string) {
    setFormulaire((courant) => ({ ...courant, [champ]: valeur }));
  }

  function enregistrerProducteur(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const edition = producteurEnEdition !== null;
    const next = edition
      ? remplacerEnregistrement(producteurs, producteurEnEdition, { ...producteurEnEdition, ...formulaireProducteur })
      : [nouveauProducteur(formulaireProducteur, producteurs, crypto.randomUUID(), new Date()), ...producteurs];
    // The root view tells the user itself when the register cannot be stored; the dialog then
    // stays open with what was typed.
    if (!racine.remplacer({ producteurs: next })) return;
    racine.afficherMessage(edition ? 'Producteur modifié' : 'Producteur enregistré');
    setDialogueOuvert(false);
  }

  function supprimerProducteur() {
    if (!producteurASupprimer) return;
    const next = producteurs.filter((p) => p !== producteurASupprimer);
    if (!racine.remplacer({ producteurs: next })) return;
    setASupprimer(null);
    racine.afficherMessage('Producteur supprimé');
  }

  function ecran() {
    const { indicateurs } = racine;
    return (
      <section className="producersPage">
        <EnTeteModule
          eyebrow="REGISTRE MÉTIER"
          titre="Producteurs"
          phrase="Gérez les producteurs, leurs coordonnées et leurs principales activités agricoles."
          ajout="Ajouter un producteur"
          ajouter={ouvrirNouveauProducteur}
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
          recherche={rechercheProducteurs}
          chercher={setRecherche}
          statut={{ valeur: statutProducteurs, options: STATUTS, changer: setStatut }}
        />

        <TableauRegistre
          classe="producerTablePanel"
          classeTableau="tableFenetree"
          barreEnBas
          colonnes={['Code', 'Producteur', 'Contact', 'Localisation', 'Production', 'Statut', 'Actions']}
          vide={
            producteursFiltres.length === 0 &&
            (producteurs.length > 0 ? (
              <EtatVide signe="👨🏾‍🌾" titre="Aucun résultat" ligne="Modifiez les critères de recherche." />
            ) : (
              <EtatVide
                signe="👨🏾‍🌾"
                titre="Votre registre est vide"
                ligne="Enregistrez votre premier producteur pour commencer."
                action={{ libelle: 'Ajouter un producteur', lancer: ouvrirNouveauProducteur }}
              />
            ))
          }
        >
          <CorpsProducteurs
            liste={producteursFiltres}
            modifier={ouvrirModificationProducteur}
            supprimer={setASupprimer}
          />
        </TableauRegistre>
      </section>
    );
  }

  function dialogues() {
    const f = formulaireProducteur;
    const champ = (
      label: string,
      nom: keyof FormulaireProducteur,
      extra: { required?: boolean; placeholder?: string } = {},
    ) => (
      <label>
        {label}
        <input value={f[nom] ?? ''} onChange={(e) => changer(nom, e.target.value)} {...extra} />
      </label>
    );
    return (
      <>
        {dialogueProducteurOuvert && (
          <Dialogue
            eyebrow="MODULE PRODUCTEURS"
            titre={producteurEnEdition !== null ? 'Modifier le producteur' : 'Nouveau producteur'}
            classe="producerModal"
            fermer={() => setDialogueOuvert(false)}
          >
            <Formulaire className="formGrid producerForm" onSubmit={enregistrerProducteur}>
              {champ('Prénom', 'prenom', { required: true })}
              {champ('Nom', 'nom', { required: true })}
              <label>
                Sexe
                <select value={f.sexe} onChange={(e) => changer('sexe', e.target.value)}>
                  <option>Homme</option>
                  <option>Femme</option>
                </select>
              </label>
              <label>
                Tranche d’âge
                <select value={f.categorieAge ?? ''} onChange={(e) => changer('categorieAge', e.target.value)}>
                  <option value="">Non renseignée</option>
                  <option>Jeune</option>
                  <option>Adulte</option>
                </select>
              </label>
              {champ('Téléphone', 'telephone', { placeholder: 'Ex. 90 00 00 00' })}
              {champ('Région', 'region')}
              {champ('Commune', 'commune')}
              {champ('Village', 'village')}
              <label>
                Production principale
                <select value={f.production} onChange={(e) => changer('production', e.target.value)}>
                  {PRODUCTIONS.map((production) => (
                    <option key={production}>{production}</option>
                  ))}
                </select>
              </label>
              <label className="full">
                Statut
                <select value={f.statut} onChange={(e) => changer('statut', e.target.value)}>
                  <option>Actif</option>
                  <option>Inactif</option>
                </select>
              </label>
              <ActionsDialogue
                annuler={() => setDialogueOuvert(false)}
                valider={producteurEnEdition !== null ? 'Enregistrer les modifications' : 'Créer le producteur'}
              />
            </Formulaire>
          </Dialogue>
        )}
        {producteurASupprimer && (
          <ConfirmationSuppression
            titre="Supprimer ce producteur ?"
            fermer={() => setASupprimer(null)}
            confirmer={supprimerProducteur}
          >
            La fiche de <strong>{`${producteurASupprimer.prenom ?? ''} ${producteurASupprimer.nom ?? ''}`}</strong> sera
            supprimée de cet ordinateur.
          </ConfirmationSuppression>
        )}
      </>
    );
  }

  return { ecran, dialogues, ouvrirNouveauProducteur, ouvrirModificationProducteur };
}

interface PropsLignes {
  liste: readonly Producteur[];
  modifier(producteur: Producteur): void;
  supprimer(producteur: Producteur): void;
}

/** The table's body: only the rows on screen are drawn once the register is long. */
function CorpsProducteurs({ liste, modifier, supprimer }: PropsLignes) {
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

interface PropsLigne {
  producteur: Producteur;
  modifier(producteur: Producteur): void;
  supprimer(producteur: Producteur): void;
}

// Memoised so that a keystroke in the search only touches the rows that appear or disappear.
const LigneProducteur = memo(function LigneProducteur({ producteur: p, modifier, supprimer }: PropsLigne) {
  return (
    <tr>
      <td>
        <strong>{p.code}</strong>
      </td>
      <td>
        <div className="identityCell">
          <span className="avatar smallAvatar">{initiales(p)}</span>
          <div>
            <strong>{`${p.prenom ?? ''} ${p.nom ?? ''}`}</strong>
            <small>{p.sexe}</small>
          </div>
        </div>
      </td>
      <td>{p.telephone || '—'}</td>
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
