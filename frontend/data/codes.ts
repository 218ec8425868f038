// Display codes: a prefix, a hyphen and a number left-padded to four digits, never cut.
import { lireDecimal } from './nombres';

interface AvecCode {
  code?: unknown;
}

function formater(prefixe: string, numero: number): string {
  return `${prefixe}-${String(numero).padStart(4, '0')}`;
}

function plusGrand(liste: readonly AvecCode[], lire: (code: string) => number): number {
  let max = 0;
  for (const record of liste) {
    if (typeof record?.code !== 'string') continue;
    const n = lire(record.code);
    if (Number.isFinite(n) && n > max) max = n;
  }
  return max;
}

/** Next code, the number read from all the digits of each code (producers, farms, harvests, stocks, finances). */
export function codeSuivant(prefixe: string, liste: readonly AvecCode[]): string {
  const max = plusGrand(liste, (code) => {
    const chiffres = code.replace(/[^0-9]/g, '');
    return chiffres === '' ? 0 : Number(chiffres);
  });
  return formater(prefixe, max + 1);
}

/** Next code, the number read from the part after the last hyphen (clients, receipts, sales). */
export function codeSuivantDernierePartie(prefixe: string, liste: readonly AvecCode[]): string {
  const max = plusGrand(liste, (code) => {
    const partie = code.slice(code.lastIndexOf('-') + 1).trim();
    const n = partie === '' ? NaN : Number(partie);
    return Number.isFinite(n) && n > 0 ? n : 0;
  });
  return formater(prefixe, max + 1);
}

/**
 * Next code, the number read from what is left of each code once the first "PREFIX-" in it is
 * removed, when that is wholly a decimal number (equipment, maintenance). Gaps are not filled:
 * after EQP-0001 and EQP-0005 comes EQP-0006.
 */
export function codeSuivantApresPrefixe(prefixe: string, liste: readonly AvecCode[]): string {
  const max = plusGrand(liste, (code) => lireDecimal(code.replace(`${prefixe}-`, '')) ?? 0);
  return formater(prefixe, max + 1);
}

export const codeClientSuivant = (liste: readonly AvecCode[]) => codeSuivantDernierePartie('CLI', liste);
export const codeRecuSuivant = (liste: readonly AvecCode[]) => codeSuivantDernierePartie('REC', liste);
