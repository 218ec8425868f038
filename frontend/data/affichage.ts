// How the harvest and stock screens write numbers and dates for the user.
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
