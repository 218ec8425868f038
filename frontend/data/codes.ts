// Display codes: a prefix, a hyphen and a number left-padded to four digits, never cut. Any stored
// element may be given: one without a text code counts as 0.
import { champ } from './champs';

function formater(prefixe: string, numero: number): string {
  return `${prefixe}-${String(numero).padStart(4, '0')}`;
}

function plusGrand(liste: readonly unknown[], lire: (code: string) => number): number {
  let max = 0;
  for (const record of liste) {
    const code = champ(record, 'code');
    if (typeof code !== 'string') continue;
    const n = lire(code);
    if (Number.isFinite(n) && n > max) max = n;
  }
  return max;
}

/** Next code, the number read from all the digits of each code (producers, farms, harvests, stocks, finances). */
export function codeSuivant(prefixe: string, liste: readonly unknown[]): string {
  const max = plusGrand(liste, (code) => {
    const chiffres = code.replace(/[^0-9]/g, '');
    return chiffres === '' ? 0 : Number(chiffres);
  });
  return formater(prefixe, max + 1);
}

/** Next code, the number read from the part after the last hyphen (clients, receipts, sales). */
export function codeSuivantDernierePartie(prefixe: string, liste: readonly unknown[]): string {
  const max = plusGrand(liste, (code) => {
    const partie = code.slice(code.lastIndexOf('-') + 1).trim();
    const n = partie === '' ? NaN : Number(partie);
    return Number.isFinite(n) && n > 0 ? n : 0;
  });
  return formater(prefixe, max + 1);
}

export const codeClientSuivant = (liste: readonly unknown[]) => codeSuivantDernierePartie('CLI', liste);
export const codeRecuSuivant = (liste: readonly unknown[]) => codeSuivantDernierePartie('REC', liste);
