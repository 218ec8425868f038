// The organisation's tax settings, one object under its key.
import { CLES } from '../data/registres';
import { ecrireTexte, lireTexte } from '../data/storage';
import type { Result } from '../data/resultat';
import type { ParametresFiscaux, Taxe } from '../data/typesCommerciaux';

/** The settings when none are stored: no tax is ever pre-filled. */
export const parametresFiscauxParDefaut: Readonly<ParametresFiscaux> = Object.freeze({
  pays: 'Niger',
  identifiantFiscal: '',
  taxes: [],
});

function estTaxe(valeur: unknown): valeur is Taxe {
  if (typeof valeur !== 'object' || valeur === null) return false;
  const { nom, taux } = valeur as { nom?: unknown; taux?: unknown };
  return typeof nom === 'string' && typeof taux === 'number' && Number.isFinite(taux) && taux >= 0 && taux <= 100;
}

const parDefaut = (): ParametresFiscaux => ({ ...parametresFiscauxParDefaut, taxes: [] });

/**
 * Never fails: unusable stored settings give the defaults field by field, and only the taxes
 * with a text name and a numeric rate from 0 to 100 are kept, as stored.
 */
export function chargerParametresFiscaux(): ParametresFiscaux {
  const texte = lireTexte(CLES.fiscalite);
  if (texte === null || texte === '') return parDefaut();
  let valeur: unknown;
  try {
    valeur = JSON.parse(texte);
  } catch {
    return parDefaut();
  }
  if (typeof valeur !== 'object' || valeur === null) return parDefaut();
  const pays: unknown = Reflect.get(valeur, 'pays');
  const identifiantFiscal: unknown = Reflect.get(valeur, 'identifiantFiscal');
  const taxes: unknown = Reflect.get(valeur, 'taxes');
  return {
    pays: typeof pays === 'string' ? pays : 'Niger',
    identifiantFiscal: typeof identifiantFiscal === 'string' ? identifiantFiscal : '',
    taxes: Array.isArray(taxes) ? taxes.filter(estTaxe) : [],
  };
}

/** The whole settings, written as one object; a refused write leaves the stored text as it was. */
export function ecrireParametresFiscaux(parametres: ParametresFiscaux): Result<void> {
  return ecrireTexte(CLES.fiscalite, JSON.stringify(parametres));
}
