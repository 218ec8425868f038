// The parcels screen's state: its register, read once when the screen opens, the search, the
// parcel dialog, the deletion confirmation and the status line that tells each outcome.
import { useMemo, useState, type FormEvent } from 'react';
import { CLES } from '../data/registres';
import { REFUS_ILLISIBLE } from '../data/storage';
import { failure, success, type Result } from '../data/resultat';
import type { Exploitation, Parcelle } from '../data/types';
import { useEdition, type Edition } from '../kit/useEdition';
import { useRegistre } from '../kit/useRegistre';
import { compterLiaisonsParcelle } from './parcelles.store';
import {
  compteursParcelles,
  estParcelle,
  filtrerParcelles,
  nouvelleParcelle,
  parcelleModifiee,
  parcelleParDefaut,
  saisieDepuisParcelle,
  verifierLiaisonsModification,
  verifierLiaisonsSuppression,
  verifierSaisieParcelle,
  type CompteursParcelles,
  type SaisieParcelle,
} from './parcelles.rules';

const ILLISIBLE =
  'Registre des parcelles illisible : enregistrement refusé pour protéger les données stockées. Réparez-le ou restaurez une sauvegarde.';
const ECHEC = 'Erreur : impossible de sauvegarder. Les modifications n’ont pas été appliquées.';
const OPTIONS = { objetsEnTexte: true };

export interface EcranParcellesEtat {
  /** Every parcel shown, in stored order. */
  parcelles: Parcelle[];
  filtrees: Parcelle[];
  compteurs: CompteursParcelles;
  statut: string;
  edition: Edition<Parcelle, SaisieParcelle>;
  ouvrirNouvelle(): void;
  ouvrirModification(parcelle: Parcelle): void;
  soumettre(event: FormEvent<HTMLFormElement>): void;
  demanderSuppression(parcelle: Parcelle): void;
  confirmerSuppression(): void;
}

export function useEcranParcelles(exploitations: readonly Exploitation[]): EcranParcellesEtat {
  // A field holding an object is shown as its JSON text, on a copy; a write leaves every parcel
  // the user did not change as it was stored.
  const registre = useRegistre(CLES.parcelles, estParcelle, OPTIONS);
  const parcelles = registre.liste;
  const edition = useEdition<Parcelle, SaisieParcelle>(() => parcelleParDefaut);
  const [statut, setStatut] = useState(registre.illisible ? ILLISIBLE : '');

  const filtrees = useMemo(
    () => filtrerParcelles(parcelles, edition.recherche, exploitations),
    [parcelles, edition.recherche, exploitations],
  );

  function enregistrer(suivante: readonly unknown[]): Result<void> {
    // An unreadable register is not an empty one: its stored text stays until it is repaired.
    const ecrit = registre.ecrire(suivante, ECHEC);
    return ecrit.ok || ecrit.error !== REFUS_ILLISIBLE ? ecrit : failure(ILLISIBLE);
  }

  function modification(montree: Parcelle, saisie: SaisieParcelle): Result<unknown[]> {
    if (!parcelles.includes(montree)) return failure('Parcelle introuvable : modification refusée.');
    const liaisons = compterLiaisonsParcelle(montree.id, 'Impossible de vérifier les liaisons : opération refusée.');
    if (!liaisons.ok) return liaisons;
    const verifiee = verifierLiaisonsModification(montree, saisie, liaisons.value);
    if (!verifiee.ok) return verifiee;
    const modifiee = parcelleModifiee(montree, saisie, new Date());
    return success(
      registre.remplacer(
        (parcelle) => parcelle === montree,
        () => modifiee,
      ),
    );
  }

  function soumettre(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (registre.illisible) return setStatut(ILLISIBLE);
    const saisie = edition.formulaire;
    const verifiee = verifierSaisieParcelle(saisie, exploitations);
    if (!verifiee.ok) return setStatut(verifiee.error);
    const suivante =
      edition.enEdition !== null
        ? modification(edition.enEdition, saisie)
        : // Every stored code counts, those of the parcels the screen cannot show included.
          success(registre.ajouter(nouvelleParcelle(saisie, registre.elements, crypto.randomUUID(), new Date()), true));
    if (!suivante.ok) return setStatut(suivante.error);
    const ecrit = enregistrer(suivante.value);
    setStatut(ecrit.ok ? 'Enregistrement effectué.' : ecrit.error);
    edition.fermer();
  }

  function verifierSuppression(parcelle: Parcelle): Result<void> {
    const liaisons = compterLiaisonsParcelle(parcelle.id, 'Impossible de vérifier les liaisons : suppression refusée.');
    return liaisons.ok ? verifierLiaisonsSuppression(liaisons.value) : liaisons;
  }

  function demanderSuppression(parcelle: Parcelle) {
    const verifiee = verifierSuppression(parcelle);
    if (!verifiee.ok) return setStatut(verifiee.error);
    edition.demanderSuppression(parcelle);
  }

  function confirmerSuppression() {
    const parcelle = edition.aSupprimer;
    if (!parcelle) return;
    const verifiee = verifierSuppression(parcelle);
    edition.demanderSuppression(null);
    if (!verifiee.ok) return setStatut(verifiee.error);
    const ecrit = enregistrer(registre.retirer((autre) => autre === parcelle));
    setStatut(ecrit.ok ? 'Parcelle supprimée.' : ecrit.error);
  }

  return {
    parcelles,
    filtrees,
    compteurs: compteursParcelles(parcelles),
    statut,
    edition,
    ouvrirNouvelle() {
      edition.ouvrirNouveau(parcelleParDefaut);
      setStatut(registre.illisible ? ILLISIBLE : '');
    },
    ouvrirModification(parcelle) {
      edition.ouvrirModification(parcelle, saisieDepuisParcelle(parcelle));
      setStatut(registre.illisible ? ILLISIBLE : '');
    },
    soumettre,
    demanderSuppression,
    confirmerSuppression,
  };
}
