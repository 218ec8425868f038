// Tax computation of a sale: plain functions, no storage.
import type { ParametresFiscaux, Taxe, VentilationFiscale } from '../data/typesCommerciaux';

/** The countries the tax-settings dialog offers, in its order. */
export const PAYS = [
  'Niger',
  'Burkina Faso',
  'Mali',
  'Sénégal',
  'Côte d’Ivoire',
  'Bénin',
  'Togo',
  'Guinée-Bissau',
  'Guinée',
] as const;

/**
 * The breakdown of a gross amount (quantity times unit price, not rounded): the pre-tax amount
 * and each ticked tax rounded to the franc, halves upward, every tax on the pre-tax amount. The
 * taxes come in the settings' order; ticked ids that name no tax are ignored. Checks nothing.
 */
export function calculerFiscalite(
  brut: number,
  parametres: ParametresFiscaux,
  cochees: readonly string[],
): VentilationFiscale {
  const ht = Math.round(brut);
  const ids = new Set(cochees);
  const taxes = parametres.taxes
    .filter((taxe) => ids.has(taxe.id))
    .map((taxe) => ({ nom: taxe.nom, taux: taxe.taux, montant: Math.round((ht * taxe.taux) / 100) }));
  return {
    pays: parametres.pays,
    identifiantFiscal: parametres.identifiantFiscal,
    ht,
    taxes,
    ttc: taxes.reduce((somme, taxe) => somme + taxe.montant, ht),
  };
}

/** A new tax from the dialog's fields, or null when the name is blank or the rate is not 0 to 100. */
export function nouvelleTaxe(nom: string, taux: number, id: string): Taxe | null {
  const nomTaxe = nom.trim();
  if (nomTaxe === '' || !Number.isFinite(taux) || taux < 0 || taux > 100) return null;
  return { id, nom: nomTaxe, taux };
}
