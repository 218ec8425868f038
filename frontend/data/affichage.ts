// How the screens write numbers, amounts and dates for the user.
import { texte } from './champs';
import { enTexte } from './vue';
import { formatNombre } from './nombres';

export function nombre(valeur: unknown): string {
  return formatNombre(Number(valeur));
}

/** A stored day (YYYY-MM-DD) read as midnight UTC, shown as the local day DD/MM/YYYY. */
export function jour(dateIso: string): string {
  const date = new Date(dateIso);
  return Number.isNaN(date.getTime()) ? String(dateIso ?? '') : date.toLocaleDateString('fr-FR');
}

export function dateHeure(horodatage: string): string {
  const date = new Date(horodatage);
  return Number.isNaN(date.getTime()) ? String(horodatage ?? '') : date.toLocaleString('fr-FR');
}

const JOUR_ISO = /^\d{4}-\d{2}-\d{2}$/;

/**
 * A stored day as DD/MM/YYYY, by its text alone (no time zone can shift it). By default only a
 * text of the exact form YYYY-MM-DD is turned and any other is shown unchanged; with
 * `sansControle`, the hyphen-separated parts of any text are put in reverse order and joined by
 * "/". A value that is not a text shows as empty.
 */
export function formatDateFr(valeur: unknown, { sansControle = false } = {}): string {
  const date = texte(valeur);
  if (!sansControle && !JOUR_ISO.test(date)) return date;
  return date.split('-').reverse().join('/');
}

/** A stored amount in francs: a number in the French format, anything else as it was stored. */
export function fcfa(valeur: unknown): string {
  return `${typeof valeur === 'number' ? formatNombre(valeur) : enTexte(valeur)} FCFA`;
}

/** A field as a table cell shows it: its stored text, or "—" when it holds none. */
export const ouTiret = (valeur: unknown) => enTexte(valeur) || '—';
