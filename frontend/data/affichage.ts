// How the screens write numbers, amounts and dates for the user.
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

/** A stored amount in francs: a number in the French format, anything else as it was stored. */
export function fcfa(valeur: unknown): string {
  return `${typeof valeur === 'number' ? formatNombre(valeur) : enTexte(valeur)} FCFA`;
}
