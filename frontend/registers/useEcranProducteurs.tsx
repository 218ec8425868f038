// The producers screen as a part of the root view: its editing state, its saves through the root
// view's write-through, and what it draws (`EcranProducteurs`, `DialogueProducteur`).
import { useCallback, useMemo, type FormEvent } from 'react';
import { producteurParDefaut } from '../data/defauts';
import type { Producteur } from '../data/types';
import { remplacerEnregistrement } from '../data/registre';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import type { EcranRacine, Racine } from '../kit/racine';
import { useEdition } from '../kit/useEdition';
import { DialogueProducteur } from './DialogueProducteur';
import { EcranProducteurs } from './EcranProducteurs';
import {
  filtrerProducteurs,
  formulaireDepuisProducteur,
  nomComplet,
  nouveauProducteur,
  texteRechercheProducteur,
  type FormulaireProducteur,
} from './producteurs.rules';

export interface EcranProducteursRacine extends EcranRacine {
  ouvrirNouveauProducteur(): void;
  ouvrirModificationProducteur(producteur: Producteur): void;
}

/**
 * The root view calls this hook on every render, so the search, the filter, the dialog and its
 * form survive a change of module.
 */
export function useEcranProducteurs(racine: Racine): EcranProducteursRacine {
  const edition = useEdition<Producteur, FormulaireProducteur>(() => ({ ...producteurParDefaut }), 'Tous');
  const { recherche, filtre, enEdition, formulaire, aSupprimer, ouvrirModification } = edition;

  const { producteurs } = racine;
  // Computed once per list, not with the query, so a keystroke only filters; and only once a
  // query is typed: a locale-aware case fold of every producer is not work for the first frame.
  const textesRecherche = useMemo(() => {
    let textes: readonly string[] | undefined;
    return () => (textes ??= producteurs.map(texteRechercheProducteur));
  }, [producteurs]);
  const filtres = useMemo(
    () => filtrerProducteurs(producteurs, recherche, filtre, textesRecherche),
    [producteurs, recherche, filtre, textesRecherche],
  );

  const ouvrirModificationProducteur = useCallback(
    (producteur: Producteur) => ouvrirModification(producteur, formulaireDepuisProducteur(producteur)),
    [ouvrirModification],
  );

  function ouvrirNouveauProducteur() {
    edition.ouvrirNouveau({
      ...producteurParDefaut,
      region: racine.structure.region,
      commune: racine.structure.commune,
    });
  }

  function enregistrer(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const next =
      enEdition !== null
        ? remplacerEnregistrement(producteurs, enEdition, { ...enEdition, ...formulaire })
        : [nouveauProducteur(formulaire, producteurs, crypto.randomUUID(), new Date()), ...producteurs];
    // When the register cannot be stored, the dialog stays open with what was typed.
    const ecrit = racine.remplacer({ producteurs: next });
    if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
    racine.afficherMessage(enEdition !== null ? 'Producteur modifié' : 'Producteur enregistré');
    edition.fermer();
  }

  function supprimer(producteur: Producteur) {
    const ecrit = racine.remplacer({ producteurs: producteurs.filter((p) => p !== producteur) });
    if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
    edition.demanderSuppression(null);
    racine.afficherMessage('Producteur supprimé');
  }

  return {
    ecran: () => (
      <EcranProducteurs
        racine={racine}
        filtres={filtres}
        recherche={recherche}
        chercher={edition.chercher}
        statut={filtre}
        filtrer={edition.filtrer}
        ajouter={ouvrirNouveauProducteur}
        modifier={ouvrirModificationProducteur}
        supprimer={edition.demanderSuppression}
      />
    ),
    dialogues: () => (
      <>
        {edition.dialogueOuvert && <DialogueProducteur edition={edition} enregistrer={enregistrer} />}
        {aSupprimer && (
          <ConfirmationSuppression
            titre="Supprimer ce producteur ?"
            fermer={() => edition.demanderSuppression(null)}
            confirmer={() => supprimer(aSupprimer)}
          >
            La fiche de <strong>{nomComplet(aSupprimer)}</strong> sera supprimée de cet ordinateur.
          </ConfirmationSuppression>
        )}
      </>
    ),
    fermerDialogues: () => {
      edition.fermer();
      edition.demanderSuppression(null);
    },
    ouvrirNouveauProducteur,
    ouvrirModificationProducteur,
  };
}
