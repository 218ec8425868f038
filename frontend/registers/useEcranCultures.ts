// The crops screen's state: its register, read once when the screen opens (the older key carried
// over), the search and status filter, the crop dialog, the deletion confirmation and the message.
import { useMemo, useState } from 'react';
import { stockeDe } from '../data/registre';
import { CLES } from '../data/registres';
import { REFUS_ILLISIBLE } from '../data/storage';
import { failure, success, type Result } from '../data/resultat';
import type { CultureEnregistree, Parcelle } from '../data/types';
import { useEdition, type Edition } from '../kit/useEdition';
import { useRegistre } from '../kit/useRegistre';
import {
  compterRecoltesCulture,
  lireParcellesCultures,
  optionsCultures,
  REGISTRE_CULTURES_ILLISIBLE,
} from './cultures.store';
import {
  avecIdentites,
  compteursCultures,
  cultureModifiee,
  cultureParDefaut,
  filtrerCultures,
  nouvelleCulture,
  parcelleLiable,
  saisieDepuisCulture,
  verifierLiaisonRecolte,
  verifierSaisieCulture,
  verifierSuppressionCulture,
  vueCultures,
  type SaisieCulture,
} from './cultures.rules';

// A new crop's sowing day defaults to the day the page was loaded, not the day the dialog opens.
const JOUR_DU_CHARGEMENT = new Date().toISOString().slice(0, 10);
const anneeCourante = () => String(new Date().getFullYear());
const nouvelleSaisie = () => cultureParDefaut(anneeCourante(), JOUR_DU_CHARGEMENT);
const REFUS_MODIFICATION = 'Impossible de vérifier les récoltes liées : modification refusée.';

export interface EcranCulturesEtat {
  /** Every crop shown, in stored order. */
  cultures: CultureEnregistree[];
  filtrees: CultureEnregistree[];
  compteurs: ReturnType<typeof compteursCultures>;
  /** A shown crop as it was stored. */
  stockee(culture: CultureEnregistree): unknown;
  /** The parcels the dialog offers: active ones attached to a farm, read when it opened. */
  offertes: Parcelle[];
  message: string;
  effacerMessage(): void;
  edition: Edition<CultureEnregistree, SaisieCulture>;
  ouvrirNouvelle(): void;
  ouvrirModification(culture: CultureEnregistree): void;
  choisirParcelle(id: string): void;
  soumettre(): void;
  supprimer(): void;
}

export function useEcranCultures(): EcranCulturesEtat {
  const [{ montrer, options }] = useState(() => {
    const contexte = {
      maintenant: new Date().toISOString(),
      annee: anneeCourante(),
      nouvelId: () => crypto.randomUUID(),
    };
    const vue = (elements: readonly unknown[]) => vueCultures(elements, contexte);
    return { montrer: { vue }, options: optionsCultures(contexte) };
  });
  const registre = useRegistre(CLES.cultures, montrer, options);
  const cultures = registre.liste;
  const edition = useEdition<CultureEnregistree, SaisieCulture>(nouvelleSaisie, 'Toutes');
  const [parcellesDisponibles, setParcellesDisponibles] = useState<Parcelle[]>(lireParcellesCultures);
  const [message, setMessage] = useState(() => {
    if (registre.illisible) return REGISTRE_CULTURES_ILLISIBLE;
    return registre.reprise.ok ? '' : registre.reprise.error;
  });

  const filtrees = useMemo(
    () => filtrerCultures(cultures, edition.recherche, edition.filtre),
    [cultures, edition.recherche, edition.filtre],
  );

  function enregistrer(suivante: readonly unknown[]): Result<void> {
    // Never write over an entry this screen could not read: its records would be lost.
    const ecrit = registre.ecrire(avecIdentites(suivante, registre));
    return ecrit.ok || ecrit.error !== REFUS_ILLISIBLE ? ecrit : failure(REGISTRE_CULTURES_ILLISIBLE);
  }

  function modification(montree: CultureEnregistree, saisie: SaisieCulture, horodatage: string): Result<unknown[]> {
    const stockee = stockeDe(registre, montree);
    const recoltes =
      stockee !== undefined ? compterRecoltesCulture(montree.id, REFUS_MODIFICATION) : failure(REFUS_MODIFICATION);
    if (!recoltes.ok) return recoltes;
    const verifiee = verifierLiaisonRecolte(montree, saisie, recoltes.value);
    if (!verifiee.ok) return verifiee;
    const modifiee = cultureModifiee(stockee, montree, saisie, horodatage);
    return success(
      registre.remplacer(
        (culture) => culture === montree,
        () => modifiee,
      ),
    );
  }

  function soumettre() {
    if (registre.illisible) return setMessage(REGISTRE_CULTURES_ILLISIBLE);
    const saisie = edition.formulaire;
    const verifiee = verifierSaisieCulture(saisie);
    if (!verifiee.ok) return setMessage(verifiee.error);
    if (saisie.parcelleId !== '') {
      const parcelle = lireParcellesCultures().find((p) => p.id === saisie.parcelleId);
      if (!parcelleLiable(parcelle)) {
        return setMessage('Parcelle inactive, supprimée ou sans exploitation : liaison refusée.');
      }
    }
    const horodatage = new Date().toISOString();
    const enEdition = edition.enEdition;
    const suivante =
      enEdition !== null
        ? modification(enEdition, saisie, horodatage)
        : success(registre.ajouter(nouvelleCulture(saisie, cultures, crypto.randomUUID(), horodatage), true));
    if (!suivante.ok) return setMessage(suivante.error);
    const ecrit = enregistrer(suivante.value);
    setMessage(ecrit.ok ? (enEdition !== null ? 'Culture modifiée.' : 'Culture enregistrée.') : ecrit.error);
    if (ecrit.ok) edition.fermer();
  }

  function supprimer() {
    const montree = edition.aSupprimer;
    if (!montree) return;
    const recoltes = compterRecoltesCulture(
      montree.id,
      'Impossible de vérifier les récoltes liées : suppression refusée.',
    );
    const verifiee = recoltes.ok ? verifierSuppressionCulture(recoltes.value) : recoltes;
    if (!verifiee.ok) {
      edition.demanderSuppression(null);
      return setMessage(verifiee.error);
    }
    const ecrit = enregistrer(registre.retirer((culture) => culture === montree));
    setMessage(ecrit.ok ? 'Culture supprimée.' : ecrit.error);
    if (ecrit.ok) edition.demanderSuppression(null);
  }

  return {
    cultures,
    filtrees,
    compteurs: compteursCultures(cultures),
    stockee: (culture) => stockeDe(registre, culture),
    offertes: parcellesDisponibles.filter(parcelleLiable),
    message,
    effacerMessage: () => setMessage(''),
    edition,
    ouvrirNouvelle() {
      setParcellesDisponibles(lireParcellesCultures());
      edition.ouvrirNouveau(nouvelleSaisie());
    },
    ouvrirModification(culture) {
      setParcellesDisponibles(lireParcellesCultures());
      edition.ouvrirModification(culture, saisieDepuisCulture(culture));
    },
    choisirParcelle(id) {
      if (id === '') return edition.changer('parcelleId', '');
      const parcelle = parcellesDisponibles.find((p) => p.id === id);
      edition.modifier((saisie) => ({ ...saisie, parcelleId: id, parcelle: parcelle?.nom ?? '' }));
    },
    soumettre,
    supprimer,
  };
}
