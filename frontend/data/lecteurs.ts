// The public readers of the registers: every module reads another module's register through
// these, never by its key. Each reads its key afresh on every call and never caches, so a handler
// that needs the stored state just before a write simply calls it again.
import { CLES, type ElementDe, type NomListe } from './registres';
import {
  lireRegistre,
  lireRegistreAvecId,
  lireRegistreStrict,
  lireTexte,
  type Lecture,
  type OptionsLecture,
} from './storage';
import { success, type Result } from './resultat';
import { estEnregistrement } from './vue';
import { lireRegistreVu } from './registre';
import type {
  ArticleStock,
  CultureEnregistree,
  Exploitation,
  MouvementStock,
  Parcelle,
  Producteur,
  Recolte,
} from './types';
import type {
  ControleQualite,
  Employe,
  Equipement,
  Livraison,
  LotTransformation,
  SessionFormation,
} from './typesOperations';

/** The list entry `nom`, read leniently, its records typed as the key map says. */
function lireListe<N extends NomListe>(nom: N, options?: OptionsLecture): Lecture<ElementDe<N>> {
  return lireRegistre<ElementDe<N>>(CLES[nom], options);
}

export const lireProducteurs = (options?: OptionsLecture): Lecture<Producteur> => lireListe('producteurs', options);
export const lireExploitations = (options?: OptionsLecture): Lecture<Exploitation> =>
  lireListe('exploitations', options);
export const lireRecoltes = (options?: OptionsLecture): Lecture<Recolte> => lireListe('recoltes', options);
export const lireArticlesStock = (options?: OptionsLecture): Lecture<ArticleStock> => lireListe('stocks', options);
export const lireMouvementsStock = (options?: OptionsLecture): Lecture<MouvementStock> =>
  lireListe('mouvements', options);

// The operations registers, read leniently: what their owners store is not checked field by field.
export const lireLotsTransformation = (options?: OptionsLecture): Lecture<LotTransformation> =>
  lireListe('lotsTransformation', options);
export const lireControlesQualite = (options?: OptionsLecture): Lecture<ControleQualite> =>
  lireListe('qualite', options);
export const lireLivraisons = (options?: OptionsLecture): Lecture<Livraison> => lireListe('livraisons', options);
export const lireEquipements = (options?: OptionsLecture): Lecture<Equipement> => lireListe('equipements', options);
export const lireEmployes = (options?: OptionsLecture): Lecture<Employe> => lireListe('employes', options);
export const lireFormations = (options?: OptionsLecture): Lecture<SessionFormation> => lireListe('formations', options);

/** The parcels and crops as plain records, for the screens that only count them. */
export const lireParcellesEnregistrees = (options?: OptionsLecture): Lecture<Parcelle> =>
  lireListe('parcelles', options);
export const lireCulturesEnregistrees = (options?: OptionsLecture): Lecture<CultureEnregistree> =>
  lireListe('cultures', options);

export interface RegistreParcelles {
  /** The parcels that can be shown and linked to: records with a text id and name. */
  parcelles: Parcelle[];
  /** The stored text is not a JSON array: it must never be written over. */
  illisible: boolean;
}

/** The one reader of the parcels register. */
export function lireParcelles(): RegistreParcelles {
  const registre = lireRegistreVu<Parcelle>(CLES.parcelles, {
    montrable: (parcelle) => typeof parcelle.id === 'string' && typeof parcelle.nom === 'string',
  });
  return { parcelles: registre.liste, illisible: registre.illisible };
}

/** The recorded crops that can be linked to: objects with a text id, in stored order. */
export const lireCultures = (): CultureEnregistree[] => lireRegistreAvecId<ElementDe<'cultures'>>(CLES.cultures);

/** A stored element that the crops screen shows: a record with a crop name. */
export const estCultureNommee = (element: unknown): element is Record<string, unknown> =>
  estEnregistrement(element) && element.culture !== undefined && element.culture !== null && element.culture !== '';

/**
 * The crops as a link check counts them: unreadable when any element is not a record. Crops not
 * yet carried over from the older key count while the current key is absent. Only the crops the
 * crops screen shows count, so that no refusal names a crop the user cannot find and remove.
 */
export function lireCulturesPourLiens(): Result<Partial<CultureEnregistree>[]> {
  const texte = lireTexte(CLES.cultures);
  const cle = texte === null || texte === '' ? CLES.culturesAncien : CLES.cultures;
  const lues = lireRegistreStrict<Partial<ElementDe<'cultures'>>>(cle);
  return lues.ok ? success(lues.value.filter(estCultureNommee)) : lues;
}

/** The harvests as a link check counts them: unreadable when any element is not a record. */
export const lireRecoltesPourLiens = (): Result<Partial<Recolte>[]> =>
  lireRegistreStrict<Partial<ElementDe<'recoltes'>>>(CLES.recoltes);
