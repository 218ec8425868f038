// Reading and showing numbers the way users type and read them in French.

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

/** A text that is wholly one decimal number (sign, fraction and exponent allowed), as a finite number. */
export function lireDecimal(texte: string): number | null {
  if (!DECIMAL.test(texte)) return null;
  const nombre = Number(texte);
  return Number.isFinite(nombre) ? nombre : null;
}

export interface OptionsNombreSouple {
  /** A text empty once its blanks are removed reads as 0 (processing quantities), not as no number. */
  videVautZero?: boolean;
}

/**
 * A typed quantity: a finite number as it is; a text without its blanks (no-break spaces
 * included) and with its first comma as the decimal point, when the whole of it is a decimal
 * number. Anything else gives null, so a caller can tell "0" from "not a number".
 */
export function nombreSouple(valeur: unknown, { videVautZero = false }: OptionsNombreSouple = {}): number | null {
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? valeur : null;
  if (typeof valeur !== 'string') return null;
  const texte = valeur.replace(/\s/g, '').replace(',', '.');
  if (texte === '' && videVautZero) return 0;
  return lireDecimal(texte);
}

/** The platform's standard conversion, with what gives no number counting as 0 (sums). */
export function enNombre(valeur: unknown): number {
  const nombre = Number(valeur);
  return Number.isNaN(nombre) ? 0 : nombre;
}

export interface OptionsFormat {
  /** At most this many decimals (rounded half away from zero, trailing zeros dropped). */
  decimales?: number;
}

const formats = new Map<number | undefined, Intl.NumberFormat>();

/** A number in the "fr-FR" format: grouping, and at most three decimals unless told otherwise. */
export function formatNombre(valeur: number, { decimales }: OptionsFormat = {}): string {
  let format = formats.get(decimales);
  if (!format) {
    format = new Intl.NumberFormat('fr-FR', decimales === undefined ? {} : { maximumFractionDigits: decimales });
    formats.set(decimales, format);
  }
  return format.format(valeur);
}
