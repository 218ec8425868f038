// Rules of the parcels register: codes, form checks, search and counters. No storage, no clock.
import type { Exploitation, Parcelle } from '../data/types';
import { aDesTextes, champ, texte } from '../data/champs';
import { formatNombre, nombreSouple } from '../data/nombres';
import { failure, success, type Result } from '../data/resultat';

/** What the parcel form holds; the area stays the typed text until the record is built. */
export interface SaisieParcelle {
  nom: string;
  exploitationId: string;
  superficie: string;
  region: string;
  commune: string;
  village: string;
  latitude: string;
  longitude: string;
  statut: string;
  observations: string;
}

export const parcelleParDefaut: SaisieParcelle = {
  nom: '',
  exploitationId: '',
  superficie: '0',
  region: '',
  commune: '',
  village: '',
  latitude: '',
  longitude: '',
  statut: 'Active',
  observations: '',
};

/** A stored parcel the screen can show: a record with a text id and a text name. */
export const estParcelle = (element: unknown): element is Parcelle => aDesTextes(element, ['id', 'nom']);

export interface Liaisons {
  crops: number;
  harvests: number;
}

/** "PAR-" and one more than the highest final run of digits among the codes, at least four digits. */
export function codeParcelleSuivant(parcelles: readonly unknown[]): string {
  let max = 0;
  for (const parcelle of parcelles) {
    const fin = /(\d+)$/.exec(texte(champ(parcelle, 'code')));
    const n = fin ? Number(fin[1]) : 0;
    if (Number.isFinite(n) && n > max) max = n;
  }
  return `PAR-${String(max + 1).padStart(4, '0')}`;
}

/** An empty area field counts as 0; anything else is read as a typed quantity (a decimal comma too). */
export function superficieSaisie(saisie: string): number {
  return nombreSouple(saisie, { videVautZero: true }) ?? Number.NaN;
}

// Plain decimal notation only: a decimal comma, "Infinity" or hexadecimal are not coordinates.
const NOMBRE_STANDARD = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

function coordonnee(saisie: string, borne: number): boolean {
  if (!NOMBRE_STANDARD.test(saisie)) return false;
  const valeur = Number(saisie);
  return Number.isFinite(valeur) && valeur >= -borne && valeur <= borne;
}

/** The GPS point is both texts empty, or both numbers within range once trimmed. */
export function gpsValide(latitude: string, longitude: string): boolean {
  const lat = latitude.trim();
  const lon = longitude.trim();
  if (lat === '' && lon === '') return true;
  if (lat === '' || lon === '') return false;
  return coordonnee(lat, 90) && coordonnee(lon, 180);
}

/** The checks that need nothing but the form and the farm list, in the screen's order. */
export function verifierSaisieParcelle(saisie: SaisieParcelle, exploitations: readonly Exploitation[]): Result<void> {
  const superficie = superficieSaisie(saisie.superficie);
  if (saisie.nom.trim() === '' || !Number.isFinite(superficie) || superficie <= 0) {
    return failure('Nom et superficie positive obligatoires.');
  }
  if (saisie.exploitationId !== '' && !exploitations.some((e) => e.id === saisie.exploitationId)) {
    return failure('Exploitation inconnue.');
  }
  if (!gpsValide(saisie.latitude, saisie.longitude)) {
    return failure('Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.');
  }
  return success(undefined);
}

/** A parcel that crops or harvests point to keeps its farm and its status. */
export function verifierLiaisonsModification(
  stockee: Parcelle,
  saisie: SaisieParcelle,
  liaisons: Liaisons,
): Result<void> {
  const liee = liaisons.crops > 0 || liaisons.harvests > 0;
  const change = saisie.exploitationId !== texte(stockee.exploitationId) || saisie.statut !== texte(stockee.statut);
  return liee && change
    ? failure('Parcelle liée à une culture ou récolte : exploitation et statut non modifiables.')
    : success(undefined);
}

export function verifierLiaisonsSuppression(liaisons: Liaisons): Result<void> {
  if (liaisons.crops === 0 && liaisons.harvests === 0) return success(undefined);
  return failure(`Suppression refusée : ${liaisons.crops} culture(s) et ${liaisons.harvests} récolte(s) liées.`);
}

function champsSaisis(saisie: SaisieParcelle) {
  return {
    nom: saisie.nom.trim(),
    exploitationId: saisie.exploitationId,
    superficie: superficieSaisie(saisie.superficie),
    region: saisie.region,
    commune: saisie.commune,
    village: saisie.village,
    latitude: saisie.latitude.trim(),
    longitude: saisie.longitude.trim(),
    statut: saisie.statut,
    observations: saisie.observations,
  };
}

export function nouvelleParcelle(
  saisie: SaisieParcelle,
  /** Every stored element of the register, for the code. */
  parcelles: readonly unknown[],
  id: string,
  maintenant: Date,
): Parcelle {
  const horodatage = maintenant.toISOString();
  return {
    ...champsSaisis(saisie),
    id,
    code: codeParcelleSuivant(parcelles),
    createdAt: horodatage,
    updatedAt: horodatage,
  };
}

/** The stored record with the form laid over it: identity kept, unknown properties carried through. */
export function parcelleModifiee(stockee: Parcelle, saisie: SaisieParcelle, maintenant: Date): Parcelle {
  return { ...stockee, ...champsSaisis(saisie), updatedAt: maintenant.toISOString() };
}

export function saisieDepuisParcelle(parcelle: Parcelle): SaisieParcelle {
  const superficie = parcelle.superficie as unknown;
  return {
    nom: texte(parcelle.nom),
    exploitationId: texte(parcelle.exploitationId),
    superficie: typeof superficie === 'number' || typeof superficie === 'string' ? String(superficie) : '',
    region: texte(parcelle.region),
    commune: texte(parcelle.commune),
    village: texte(parcelle.village),
    latitude: texte(parcelle.latitude),
    longitude: texte(parcelle.longitude),
    statut: texte(parcelle.statut) || 'Active',
    observations: texte(parcelle.observations),
  };
}

export function nomFerme(exploitations: readonly Exploitation[], id: unknown): string | null {
  if (typeof id !== 'string' || id === '') return null;
  const ferme = exploitations.find((e) => e.id === id);
  return ferme ? texte(ferme.nom) : null;
}

/** Matches the text typed as it stands (not trimmed), over code, name, place and the farm's name. */
export function filtrerParcelles(
  parcelles: readonly Parcelle[],
  recherche: string,
  exploitations: readonly Exploitation[],
): Parcelle[] {
  const requete = recherche.toLocaleLowerCase('fr');
  if (requete === '') return [...parcelles];
  return parcelles.filter((p) => {
    const champs = [p.code, p.nom, p.region, p.commune, p.village].map((valeur) => texte(valeur));
    champs.push(nomFerme(exploitations, p.exploitationId) ?? '');
    return champs.join(' ').toLocaleLowerCase('fr').includes(requete);
  });
}

/** An area as the table shows it; a stored value that is not a number shows "—" instead of failing. */
export function hectares(valeur: unknown): string {
  const n = typeof valeur === 'number' ? valeur : Number.NaN;
  return Number.isFinite(n) ? `${formatNombre(n)} ha` : '—';
}

export function gpsAffiche(parcelle: Parcelle): string {
  const lat = texte(parcelle.latitude);
  const lon = texte(parcelle.longitude);
  return lat !== '' && lon !== '' ? `${lat}, ${lon}` : '—';
}

export interface CompteursParcelles {
  total: number;
  superficie: string;
  actives: number;
  geolocalisees: number;
}

export function compteursParcelles(parcelles: readonly Parcelle[]): CompteursParcelles {
  let somme = 0;
  for (const p of parcelles) {
    const n = p.superficie as unknown;
    if (typeof n === 'number' && Number.isFinite(n)) somme += n;
  }
  return {
    total: parcelles.length,
    superficie: `${formatNombre(somme)} ha`,
    actives: parcelles.filter((p) => p.statut === 'Active').length,
    geolocalisees: parcelles.filter((p) => texte(p.latitude) !== '' && texte(p.longitude) !== '').length,
  };
}
