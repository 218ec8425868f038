// Rules of the crops register: normalising stored records, codes, form checks, search, figures.
// No storage, no clock: the moment, the year and new ids come in as arguments.
import { champ } from '../data/champs';
import { estCultureNommee } from '../data/lecteurs';
import { formatNombre } from '../data/nombres';
import { failure, success, type Result } from '../data/resultat';
import type { CultureEnregistree, Parcelle } from '../data/types';
import type { Registre, VueRegistre } from '../data/registre';
import { enTexte as enTexteStocke } from '../data/vue';

export const LISTE_CULTURES = [
  'Mil',
  'Sorgho',
  'Riz',
  'Maïs',
  'Niébé',
  'Arachide',
  'Oignon',
  'Tomate',
  'Poivron',
  'Gombo',
  'Sésame',
  'Pastèque',
  'Fourrage',
  'Autre',
] as const;

/** The nine fields the crop dialog edits. */
export interface SaisieCulture {
  culture: string;
  parcelle: string;
  parcelleId: string;
  campagne: string;
  superficie: number;
  dateSemis: string;
  variete: string;
  statut: string;
  observations: string;
}

export function cultureParDefaut(annee: string, dateSemis: string): SaisieCulture {
  return {
    culture: 'Mil',
    parcelle: '',
    parcelleId: '',
    campagne: annee,
    superficie: 0,
    dateSemis,
    variete: '',
    statut: 'En cours',
    observations: '',
  };
}

const estVide = (valeur: unknown) => valeur === undefined || valeur === null || valeur === '';
const enTexte = (valeur: unknown): string => (estVide(valeur) ? '' : String(valeur));

/** A stored element that holds a crop: a record with a crop name. */
export const estCulture: (element: unknown) => element is object = estCultureNommee;

/** Elements stored, none of them a crop: a register of another shape, not an empty one. */
export const sansCulture = (elements: readonly unknown[]): boolean => elements.length > 0 && !elements.some(estCulture);

/** One stored element as a full record in field order, or null when it holds no crop name. */
export function normaliserCulture(
  element: unknown,
  maintenant: string,
  annee: string,
  nouvelId: () => string,
): CultureEnregistree | null {
  if (!estCulture(element)) return null;
  // A record, as estCulture has just checked.
  const e = element as Record<string, unknown>;
  return {
    id: estVide(e.id) ? nouvelId() : String(e.id),
    code: enTexte(e.code),
    culture: String(e.culture),
    parcelle: enTexte(e.parcelle),
    parcelleId: typeof e.parcelleId === 'string' ? e.parcelleId : '',
    campagne: estVide(e.campagne) ? annee : String(e.campagne),
    superficie: estVide(e.superficie) ? 0 : Number(e.superficie),
    dateSemis: enTexte(e.dateSemis),
    variete: enTexte(e.variete),
    statut: e.statut === 'Terminée' ? 'Terminée' : 'En cours',
    observations: enTexte(e.observations),
    createdAt: estVide(e.createdAt) ? maintenant : String(e.createdAt),
    updatedAt: estVide(e.updatedAt) ? maintenant : String(e.updatedAt),
  };
}

/** What a shown crop's made-up fields take: the moment the screen opened, its year, new ids. */
export interface ContexteCultures {
  maintenant: string;
  annee: string;
  nouvelId: () => string;
}

/**
 * Every stored crop as a full record in field order, numbered by `numeroter` where it has no
 * code, with the place of what it is stored as.
 */
export function vueCultures(
  elements: readonly unknown[],
  { maintenant, annee, nouvelId }: ContexteCultures,
  numeroter: (cultures: readonly CultureEnregistree[]) => CultureEnregistree[] = completerCodes,
): VueRegistre<CultureEnregistree> {
  const lues: CultureEnregistree[] = [];
  const places: number[] = [];
  elements.forEach((element, rang) => {
    const culture = normaliserCulture(element, maintenant, annee, nouvelId);
    if (culture === null) return;
    lues.push(culture);
    places.push(rang);
  });
  return { liste: numeroter(lues), places };
}

/**
 * The crops of the older key as the current register stores them once carried over: numbered by
 * their place, each as `cultureReportee` gives it. Elements that hold no crop stay behind.
 */
export function reporterCultures(ancienne: readonly unknown[], contexte: ContexteCultures): unknown[] {
  const { liste, places } = vueCultures(ancienne, contexte, codesParPosition);
  return liste.map((culture, rang) => cultureReportee(ancienne[places[rang]], culture));
}

/**
 * The elements to store, where each crop of `registre` still stored as it was read is given the
 * id and code it was shown with when it had none; new and edited crops, and elements that hold
 * no crop, go as they are.
 */
export function avecIdentites(
  elements: readonly unknown[],
  registre: Pick<Registre<CultureEnregistree>, 'elements' | 'liste' | 'places'>,
): unknown[] {
  const montrees = new Map(registre.places.map((place, rang) => [registre.elements[place], registre.liste[rang]]));
  return elements.map((element) => {
    const montree = montrees.get(element);
    return montree ? identiteCompletee(element, montree) : element;
  });
}

/**
 * A stored crop as it is written back: every field as stored (those this screen does not know,
 * and an area it cannot read, included), with the id and code of its shown copy when it had none.
 */
export function identiteCompletee(stocke: unknown, culture: CultureEnregistree): unknown {
  if (typeof stocke !== 'object' || stocke === null) return culture;
  const e = stocke as Record<string, unknown>;
  return {
    ...e,
    ...(estVide(e.id) ? { id: culture.id } : {}),
    ...(estVide(e.code) ? { code: culture.code } : {}),
  };
}

/**
 * A crop carried over from the older key, as the current register stores it from then on: its
 * fields in the record's order, every stored property kept as stored, with the text id and code
 * of its shown copy and the campaign and time stamps that had to be made up.
 */
export function cultureReportee(stocke: unknown, culture: CultureEnregistree): Record<string, unknown> {
  const e = typeof stocke === 'object' && stocke !== null ? (stocke as Record<string, unknown>) : {};
  const inventes = (['campagne', 'createdAt', 'updatedAt'] as const).filter((champ) => estVide(e[champ]));
  return {
    ...culture,
    ...e,
    id: culture.id,
    code: culture.code,
    ...Object.fromEntries(inventes.map((champ) => [champ, culture[champ]])),
  };
}

/** An edited crop: the stored record with the dialog's fields, properties it does not know kept. */
export function cultureModifiee(
  stocke: unknown,
  culture: CultureEnregistree,
  saisie: SaisieCulture,
  horodatage: string,
): CultureEnregistree {
  const connus = typeof stocke === 'object' && stocke !== null ? stocke : {};
  return { ...connus, ...culture, ...saisie, updatedAt: horodatage };
}

function numeroCulture(code: unknown): number {
  const trouve = /CUL-(\d+)/i.exec(typeof code === 'string' ? code : '');
  const n = trouve ? Number(trouve[1]) : 0;
  return Number.isFinite(n) ? n : 0;
}

const formaterCode = (n: number) => `CUL-${String(n).padStart(4, '0')}`;

/** "CUL-" and one more than the highest number found right after "CUL-" in the codes. */
export function codeCultureSuivant(cultures: readonly { code?: unknown }[]): string {
  return formaterCode(cultures.reduce((max, c) => Math.max(max, numeroCulture(c.code)), 0) + 1);
}

/**
 * Codes of the crops carried over from the older key: "CUL-" and the crop's 1-based place in the
 * list, unless a crop of the list already holds that number; the others as `completerCodes` gives.
 */
export function codesParPosition(cultures: readonly CultureEnregistree[]): CultureEnregistree[] {
  const pris = new Set(cultures.map((culture) => numeroCulture(culture.code)));
  return completerCodes(
    cultures.map((culture, rang) => {
      if (culture.code !== '' || pris.has(rang + 1)) return culture;
      pris.add(rang + 1);
      return { ...culture, code: formaterCode(rang + 1) };
    }),
  );
}

/**
 * Gives every record without a code the next code of the register, oldest first, so that a code
 * already stored is never handed out twice.
 */
export function completerCodes(cultures: readonly CultureEnregistree[]): CultureEnregistree[] {
  let max = cultures.reduce((m, c) => Math.max(m, numeroCulture(c.code)), 0);
  const resultat = [...cultures];
  for (let i = resultat.length - 1; i >= 0; i -= 1) {
    if (resultat[i].code === '') {
      max += 1;
      resultat[i] = { ...resultat[i], code: formaterCode(max) };
    }
  }
  return resultat;
}

export function verifierSaisieCulture(saisie: SaisieCulture): Result<void> {
  if ([saisie.culture, saisie.parcelle, saisie.campagne].some((champ) => champ.trim() === '')) {
    return failure('Culture, parcelle et campagne sont obligatoires.');
  }
  if (!Number.isFinite(saisie.superficie) || saisie.superficie < 0) {
    return failure('La superficie doit être un nombre positif.');
  }
  return success(undefined);
}

/** A crop may only be linked to an active parcel attached to a farm. */
export function parcelleLiable(parcelle: Parcelle | undefined): boolean {
  return parcelle !== undefined && !estVide(parcelle.exploitationId) && parcelle.statut === 'Active';
}

export function verifierLiaisonRecolte(
  stockee: CultureEnregistree,
  saisie: SaisieCulture,
  recoltesLiees: number,
): Result<void> {
  const change = saisie.parcelleId !== (stockee.parcelleId ?? '') || saisie.culture !== stockee.culture;
  return recoltesLiees > 0 && change
    ? failure('Culture liée à une récolte : parcelle et produit non modifiables.')
    : success(undefined);
}

/** A crop that harvests point to is kept. */
export function verifierSuppressionCulture(recoltesLiees: number): Result<void> {
  return recoltesLiees > 0
    ? failure(`Suppression refusée : ${recoltesLiees} récolte(s) liée(s) à cette culture.`)
    : success(undefined);
}

export function saisieDepuisCulture(culture: CultureEnregistree): SaisieCulture {
  return {
    culture: culture.culture,
    parcelle: culture.parcelle,
    parcelleId: culture.parcelleId ?? '',
    campagne: culture.campagne,
    superficie: culture.superficie,
    dateSemis: culture.dateSemis,
    variete: culture.variete,
    statut: culture.statut,
    observations: culture.observations,
  };
}

export function nouvelleCulture(
  saisie: SaisieCulture,
  cultures: readonly CultureEnregistree[],
  id: string,
  horodatage: string,
): CultureEnregistree {
  return { id, code: codeCultureSuivant(cultures), ...saisie, createdAt: horodatage, updatedAt: horodatage };
}

export function filtrerCultures(
  cultures: readonly CultureEnregistree[],
  recherche: string,
  statut: string,
): CultureEnregistree[] {
  const requete = recherche.trim().toLocaleLowerCase('fr');
  return cultures.filter((c) => {
    if (statut !== 'Toutes' && c.statut !== statut) return false;
    if (requete === '') return true;
    const texte = [c.code, c.culture, c.parcelle, c.campagne, c.variete].join(' ');
    return texte.toLocaleLowerCase('fr').includes(requete);
  });
}

/** A sowing day in the short French form; free text kept from older records is shown as stored. */
export function formaterDateSemis(jour: string): string {
  if (jour === '') return '—';
  const date = new Date(`${jour}T00:00:00`);
  if (Number.isNaN(date.getTime())) return jour;
  return date.toLocaleDateString('fr-FR', { day: '2-digit', month: '2-digit', year: 'numeric' });
}

/**
 * The area of a table row; a stored area that is not a number is shown as it was stored (the
 * stored crop is looked up only then).
 */
export function surfaceAffichee(superficie: number, stocke: () => unknown): string {
  if (Number.isFinite(superficie)) return `${formatNombre(superficie)} ha`;
  return enTexteStocke(champ(stocke(), 'superficie'));
}

export function compteursCultures(cultures: readonly CultureEnregistree[]) {
  const somme = cultures.reduce((total, c) => {
    const n = Number(c.superficie);
    return Number.isFinite(n) ? total + n : total;
  }, 0);
  return {
    total: cultures.length,
    enCours: cultures.filter((c) => c.statut === 'En cours').length,
    superficie: `${formatNombre(somme, { decimales: 2 })} ha`,
    campagnes: new Set(cultures.map((c) => c.campagne).filter((c) => c !== '')).size,
  };
}
