// The parcels screen's state: its register, read once when the screen opens, the search, the
// parcel dialog, the deletion confirmation and the status line that tells each outcome.
import { useMemo, useState, type FormEvent } from 'react';
import { CLES } from '../data/registres';
import { failure, success, type Result } from '../data/resultat';
import type { Exploitation, Parcelle } from '../data/types';
import { aStocker, vueRegistre } from '../data/vue';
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
  const registre = useRegistre(CLES.parcelles, estParcelle);
  // A field holding an object is shown as its JSON text, on a copy; `stockees` gives each parcel
  // shown back as stored, so that a write leaves every parcel the user did not change as it was.
  const { parcelles, stockees } = useMemo(() => {
    const vue = vueRegistre<Parcelle>(registre.liste);
    return {
      parcelles: vue.liste,
      stockees: new Map(vue.liste.map((montree, rang) => [montree, registre.liste[rang]])),
    };
  }, [registre.liste]);
  const edition = useEdition<Parcelle, SaisieParcelle>(() => parcelleParDefaut);
  const [statut, setStatut] = useState(registre.illisible ? ILLISIBLE : '');

  const filtrees = useMemo(
    () => filtrerParcelles(parcelles, edition.recherche, exploitations),
    [parcelles, edition.recherche, exploitations],
  );

  function enregistrer(suivante: readonly unknown[]): Result<void> {
    // An unreadable register is not an empty one: its stored text stays until it is repaired.
    if (registre.illisible) return failure(ILLISIBLE);
    return registre.ecrire(suivante, ECHEC);
  }

  function modification(montree: Parcelle, saisie: SaisieParcelle): Result<unknown[]> {
    const stockee = stockees.get(montree);
    if (stockee === undefined) return failure('Parcelle introuvable : modification refusée.');
    const liaisons = compterLiaisonsParcelle(montree.id, 'Impossible de vérifier les liaisons : opération refusée.');
    if (!liaisons.ok) return liaisons;
    const verifiee = verifierLiaisonsModification(montree, saisie, liaisons.value);
    if (!verifiee.ok) return verifiee;
    const modifiee = aStocker(montree, parcelleModifiee(montree, saisie, new Date()));
    return success(
      registre.remplacer(
        (parcelle) => parcelle === stockee,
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
    const stockee = stockees.get(parcelle);
    const ecrit = enregistrer(registre.retirer((autre) => autre === stockee));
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
