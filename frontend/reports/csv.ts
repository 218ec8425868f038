// The CSV writer of the reports: a text for spreadsheets set up for French (";" between cells,
// CRLF between lines, a byte-order mark first), handed to the host, which stores it in Downloads.
import { invoquer } from '../data/bridge';
import { alerterCsvEnregistre, alerterEchecCsv } from './alertes';
import type { Cellule } from './rapports.rules';

// A text a spreadsheet would read as a formula: after any blanks or control characters, one of
// = + - @. Numbers are never guarded, so a negative amount stays a number.
const FORMULE = /^[\u0000-\u0020\u00A0\u1680\u2000-\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF]*[=+\-@]/;

/** One cell: quoted, inner quotes doubled, a formula-looking text behind an apostrophe. */
export function celluleCsv(valeur: Cellule): string {
  const brut = valeur === undefined || valeur === null ? '' : String(valeur);
  const garde = typeof valeur === 'string' && FORMULE.test(valeur) ? `'${brut}` : brut;
  return `"${garde.replaceAll('"', '""')}"`;
}

/** The whole file: the byte-order mark, the heading line, one line per row, no line end at the end. */
export function texteCsv(entetes: readonly Cellule[], lignes: readonly (readonly Cellule[])[]): string {
  const texteLignes = [entetes, ...lignes].map((ligne) => ligne.map(celluleCsv).join(';'));
  return `\uFEFF${texteLignes.join('\r\n')}`;
}

/**
 * Saves a report as CSV. Returns at once and never throws: the outcome is an alert shown once the
 * host has answered.
 */
export function exporterRapportCsv(
  nomFichier: string,
  entetes: readonly string[],
  lignes: readonly (readonly Cellule[])[],
): void {
  try {
    invoquer('save_report_csv', { filename: nomFichier, content: texteCsv(entetes, lignes) }).then(
      alerterCsvEnregistre,
      alerterEchecCsv,
    );
  } catch (erreur) {
    alerterEchecCsv(erreur);
  }
}
