// The backup document: which entries it copies, how it counts records, its integrity control and
// its names. One serialisation serves the file and the control: `JSON.stringify` writes an
// object's members in insertion order (integer-like keys first), escapes the quote, the
// backslash, control characters and lone surrogates, and writes every other character as it is.
import { CLES } from '../data/registres';
import { formatNombre } from '../data/nombres';
import { versionApplication } from '../data/version';
import { enTexte } from '../data/vue';

export const FORMAT_SAUVEGARDE = 'tivoro-sauvegarde';

export const produitCourant = Object.freeze({
  id: 'agriculture',
  nom: 'TIVORO Quorel',
  version: versionApplication.version,
});

export type Motif = 'auto' | 'manuelle' | 'avant-restauration';

/** The backup document, members in the order of the file. */
export interface Sauvegarde {
  format: typeof FORMAT_SAUVEGARDE;
  versionFormat: 1;
  produit: { id: string; nom: string; version: string };
  creeLe: string;
  enregistrements: number;
  controle: string;
  /** Storage key → stored text, exactly as held (never parsed). */
  donnees: Record<string, string>;
}

/** The backups' own bookkeeping: never copied into a backup, never replaced by a restore. */
const clesExclues: ReadonlySet<string> = new Set([
  CLES.sauvegardeDerniere,
  CLES.sauvegardeDerniereAuto,
  CLES.sauvegardeAutoActive,
]);

export function estCleExclue(cle: string): boolean {
  return clesExclues.has(cle);
}

/** The entries a backup copies and a restore replaces: every key but the empty one and the bookkeeping. */
export function estCleCopiee(cle: string): boolean {
  return cle !== '' && !estCleExclue(cle);
}

/** The records held: the lengths of the values that parse as JSON arrays, added up. */
export function compterEnregistrements(donnees: Readonly<Record<string, unknown>>): number {
  let total = 0;
  for (const valeur of Object.values(donnees)) {
    if (typeof valeur !== 'string') continue;
    try {
      const lu: unknown = JSON.parse(valeur);
      if (Array.isArray(lu)) total += lu.length;
    } catch {
      // Not JSON: copied as it is, counts for nothing.
    }
  }
  return total;
}

/** SHA-256 of the compact JSON of `donnees`, as 64 lowercase hexadecimal digits. */
export async function empreinteDonnees(donnees: object): Promise<string> {
  const octets = new TextEncoder().encode(JSON.stringify(donnees));
  const empreinte = new Uint8Array(await crypto.subtle.digest('SHA-256', octets));
  return Array.from(empreinte, (octet) => octet.toString(16).padStart(2, '0')).join('');
}

const deuxChiffres = (n: number) => String(n).padStart(2, '0');

/** The local day as YYYY-MM-DD, followed by "-HHMMSS" unless `jourSeul`. */
export function horodatageSauvegarde(jourSeul = false, maintenant = new Date()): string {
  const jour = [maintenant.getFullYear(), maintenant.getMonth() + 1, maintenant.getDate()]
    .map((n, rang) => (rang === 0 ? String(n) : deuxChiffres(n)))
    .join('-');
  if (jourSeul) return jour;
  const heure = [maintenant.getHours(), maintenant.getMinutes(), maintenant.getSeconds()].map(deuxChiffres).join('');
  return `${jour}-${heure}`;
}

/** The name of a backup downloaded by a plain browser. */
export function nomFichierTelecharge(motif: Motif, horodatage: string): string {
  const prefixe = motif === 'avant-restauration' ? 'avant-restauration' : 'sauvegarde';
  return `${prefixe}-${produitCourant.id}-${horodatage}.json`;
}

const formatLong = new Intl.DateTimeFormat('fr-FR', { dateStyle: 'long', timeStyle: 'short' });

function enDate(valeur: unknown): Date | null {
  if (typeof valeur !== 'string') return null;
  const date = new Date(valeur);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A time as "14 mars 2026 à 09:15"; anything that does not read as a date, as it stands. */
export function dateHeureLongue(valeur: unknown): string {
  const date = enDate(valeur);
  return date ? formatLong.format(date) : enTexte(valeur);
}

const JOUR_MS = 86_400_000;

/** True when the last backup is missing, does not read as a date, or is more than 7 whole days old. */
export function sauvegardeAncienne(derniere: string | null, maintenant: Date): boolean {
  const date = enDate(derniere);
  if (!date) return true;
  return Math.floor((maintenant.getTime() - date.getTime()) / JOUR_MS) > 7;
}

/** A count of records in French: "1 234 enregistrement(s)". */
export function enregistrementsEnFrancais(nombre: number): string {
  return `${formatNombre(nombre)} enregistrement(s)`;
}
