import type { Structure } from './types';

/** The record shown until the organisation saves its own; never written to storage by itself. */
export const structureParDefaut: Readonly<Structure> = Object.freeze({
  nom: 'Coopérative pilote',
  type: 'Coopérative',
  region: '',
  commune: '',
  responsable: '',
});

export const typesStructure = ['Coopérative', 'Exploitation', 'ONG', 'Entreprise', 'Administration'] as const;

const CHAMPS = ['nom', 'type', 'region', 'commune', 'responsable'] as const;

/**
 * The organisation record held by a stored text. Absent, empty, broken JSON or any JSON value
 * other than an object all give the default, so a damaged entry never stops the window; the
 * caller leaves that entry in storage. Members the record lacks, or that are not texts, read as
 * empty texts (a non-text value would otherwise reach the screen as is); other members are kept.
 */
export function structureDepuisTexte(texte: string | null): Structure {
  if (texte === null || texte === '') return { ...structureParDefaut };
  let valeur: unknown;
  try {
    valeur = JSON.parse(texte);
  } catch {
    return { ...structureParDefaut };
  }
  if (typeof valeur !== 'object' || valeur === null || Array.isArray(valeur)) {
    return { ...structureParDefaut };
  }
  const enregistrement: Record<string, unknown> = { ...valeur };
  for (const champ of CHAMPS) {
    if (typeof enregistrement[champ] !== 'string') enregistrement[champ] = '';
  }
  // Every field of Structure was just set to a text above.
  return enregistrement as unknown as Structure;
}
