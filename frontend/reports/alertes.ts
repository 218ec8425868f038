// The alerts that end every export. A refusal of the host is its French text, shown as it comes;
// an error of the page shows its usual text form ("Error: …").
import type { SavedReport } from '../data/bridge';

export function alerterPdfEnregistre({ path, opened }: SavedReport): void {
  window.alert(
    opened
      ? `PDF enregistré et ouvert : ${path}`
      : `PDF enregistré : ${path}\nAucun lecteur PDF disponible ou ouverture impossible.`,
  );
}

export function alerterEchecPdf(erreur: unknown): void {
  window.alert(`Impossible d'exporter le PDF : ${String(erreur)}`);
}

export function alerterCsvEnregistre(chemin: string): void {
  window.alert(`CSV enregistré : ${chemin}`);
}

export function alerterEchecCsv(erreur: unknown): void {
  window.alert(`Impossible d'enregistrer le CSV : ${String(erreur)}`);
}
