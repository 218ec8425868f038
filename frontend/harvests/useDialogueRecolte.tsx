// The harvest dialog: the parcels and crops it may link read from storage when it opens, its
// form, and the save through the root view.
import { useState, type FormEvent, type ReactNode } from 'react';
import { lireCultures, lireParcelles } from '../data/lecteurs';
import { REFUS_ILLISIBLE } from '../data/storage';
import { aujourdhuiUtc } from '../data/defauts';
import { libelleCode, libelleProducteur } from '../data/noms';
import type { CultureEnregistree, Exploitation, Parcelle, Producteur, Recolte } from '../data/types';
import { ActionsDialogue } from '../kit/ActionsFormulaire';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';
import type { Racine } from '../kit/racine';
import type { Edition } from '../kit/useEdition';
import {
  ListeCultures,
  UNITES_RECOLTE,
  creerRecolte,
  culturesProposees,
  exploitationsProposees,
  formulaireDepuisRecolte,
  formulaireNouvelleRecolte,
  modifierRecolte,
  parcellesProposees,
  premiereExploitation,
  verifierRecolte,
  type FormulaireRecolte,
} from './recoltes.rules';

const lireParcellesLiables = () => lireParcelles().parcelles;

export type EditionRecolte = Edition<Recolte, FormulaireRecolte>;

export interface DialogueRecolte {
  ouvrirNouvelle(): void;
  /** Opens the dialog on a harvest that the caller has checked may be edited. */
  ouvrirModification(recolte: Recolte): void;
  dialogue(): ReactNode;
}

export function useDialogueRecolte(racine: Racine, edition: EditionRecolte): DialogueRecolte {
  const [parcelles, setParcelles] = useState<Parcelle[]>([]);
  const [cultures, setCultures] = useState<CultureEnregistree[]>([]);
  const { producteurs, exploitations, recoltes, entreesStock } = racine;
  const { enEdition, formulaire } = edition;

  function chargerLiaisons() {
    setParcelles(lireParcellesLiables());
    setCultures(lireCultures());
  }

  function ouvrirNouvelle() {
    chargerLiaisons();
    edition.ouvrirNouveau(formulaireNouvelleRecolte(producteurs, exploitations, aujourdhuiUtc(new Date())));
  }

  function ouvrirModification(recolte: Recolte) {
    chargerLiaisons();
    edition.ouvrirModification(recolte, formulaireDepuisRecolte(recolte));
  }

  function enregistrer(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    // The producer and farm of a harvest are checked against those registers: unreadable, they prove nothing.
    if (racine.estIllisible('exploitations') || racine.estIllisible('producteurs')) {
      return racine.afficherErreur(REFUS_ILLISIBLE);
    }
    const verifiee = verifierRecolte(formulaire, enEdition?.id ?? null, {
      exploitations,
      lireParcelles: lireParcellesLiables,
      lireCultures,
      entreesStock,
    });
    if (!verifiee.ok) return racine.afficherErreur(verifiee.error);
    const suivantes =
      enEdition !== null
        ? modifierRecolte(formulaire, enEdition, recoltes)
        : creerRecolte(formulaire, recoltes, crypto.randomUUID(), new Date());
    // The dialog stays open with its values when storage refused the list.
    const ecrit = racine.remplacer({ recoltes: suivantes });
    if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
    racine.afficherMessage(enEdition !== null ? 'Récolte modifiée' : 'Récolte enregistrée');
    edition.fermer();
  }

  return {
    ouvrirNouvelle,
    ouvrirModification,
    dialogue: () =>
      edition.dialogueOuvert && (
        <FenetreRecolte
          edition={edition}
          producteurs={producteurs}
          exploitations={exploitations}
          parcelles={parcelles}
          cultures={cultures}
          enregistrer={enregistrer}
        />
      ),
  };
}

interface Props {
  edition: EditionRecolte;
  producteurs: readonly Producteur[];
  exploitations: readonly Exploitation[];
  /** The parcels and crops read when the dialog opened. */
  parcelles: readonly Parcelle[];
  cultures: readonly CultureEnregistree[];
  enregistrer(event: FormEvent<HTMLFormElement>): void;
}

function FenetreRecolte({ edition, producteurs, exploitations, parcelles, cultures, enregistrer }: Props) {
  const { formulaire, enEdition, fermer } = edition;
  const changer = (champs: Partial<FormulaireRecolte>) => edition.modifier((courant) => ({ ...courant, ...champs }));
  const sansRattachement = producteurs.length === 0 || exploitations.length === 0;
  const parcelleId = formulaire.parcelleId ?? '';
  return (
    <Dialogue
      eyebrow="MODULE RÉCOLTES"
      titre={enEdition !== null ? 'Modifier la récolte' : 'Nouvelle récolte'}
      classe="producerModal"
      fermer={fermer}
    >
      <Formulaire className="formGrid producerForm" onSubmit={enregistrer}>
        {sansRattachement && (
          <p className="formWarning full">
            Créez au moins un producteur et une exploitation avant d’enregistrer une récolte.
          </p>
        )}
        <label>
          Producteur
          <Liste
            required
            aucun="Sélectionner un producteur"
            valeur={formulaire.producteurId}
            valeurs={producteurs.map((producteur) => ({
              valeur: producteur.id,
              libelle: libelleProducteur(producteur),
            }))}
            changer={(producteurId) =>
              changer({
                producteurId,
                exploitationId: premiereExploitation(exploitations, producteurId),
                parcelleId: '',
                cultureId: '',
              })
            }
          />
        </label>
        <label>
          Exploitation
          <Liste
            required
            aucun="Sélectionner une exploitation"
            valeur={formulaire.exploitationId}
            valeurs={exploitationsProposees(exploitations, formulaire.producteurId).map((exploitation) => ({
              valeur: exploitation.id,
              libelle: libelleCode(exploitation.code, exploitation.nom),
            }))}
            changer={(exploitationId) => changer({ exploitationId, parcelleId: '', cultureId: '' })}
          />
        </label>
        <label>
          Culture
          <Liste
            valeur={formulaire.culture}
            valeurs={ListeCultures}
            changer={(culture) => changer({ culture, cultureId: '' })}
          />
        </label>
        <label>
          Parcelle liée (facultatif)
          <Liste
            aucun="Aucune liaison"
            valeur={parcelleId}
            valeurs={parcellesProposees(parcelles, formulaire.exploitationId).map((parcelle) => ({
              valeur: parcelle.id,
              libelle: libelleCode(parcelle.code, parcelle.nom),
            }))}
            changer={(choisie) => changer({ parcelleId: choisie, cultureId: '' })}
          />
        </label>
        <label>
          Culture enregistrée (facultatif)
          <Liste
            aucun="Aucune liaison"
            disabled={parcelleId === ''}
            valeur={formulaire.cultureId ?? ''}
            valeurs={culturesProposees(cultures, parcelleId, formulaire.culture).map((culture) => ({
              valeur: culture.id,
              libelle: libelleCode(culture.code, culture.culture),
            }))}
            changer={(cultureId) => changer({ cultureId })}
          />
        </label>
        <label>
          Date de récolte
          <input
            type="date"
            required
            value={formulaire.dateRecolte}
            onChange={(event) => changer({ dateRecolte: event.target.value })}
          />
        </label>
        <label>
          Quantité
          <ChampNombre
            required
            min={0}
            step={0.01}
            valeur={formulaire.quantite}
            changer={(valeur) => changer({ quantite: valeur })}
          />
        </label>
        <label>
          Unité
          <Liste valeur={formulaire.unite} valeurs={UNITES_RECOLTE} changer={(unite) => changer({ unite })} />
        </label>
        <label>
          Prix unitaire (FCFA)
          <ChampNombre
            min={0}
            step={1}
            valeur={formulaire.prixVente}
            changer={(valeur) => changer({ prixVente: valeur })}
          />
        </label>
        <label className="full">
          Observations
          <textarea
            placeholder="Facultatif"
            value={formulaire.observations}
            onChange={(event) => changer({ observations: event.target.value })}
          />
        </label>
        <ActionsDialogue
          annuler={fermer}
          valider={enEdition !== null ? 'Enregistrer les modifications' : 'Créer la récolte'}
          desactive={sansRattachement}
        />
      </Formulaire>
    </Dialogue>
  );
}
