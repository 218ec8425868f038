import { CLES } from './registres';
import { ecrireTexte, lireTexte } from './storage';
import type { Result } from './resultat';
import { structureDepuisTexte } from './structure.rules';
import type { Structure } from './types';

const CLE = CLES.structure;

/** The organisation record as the root view takes it at start: never fails, never writes. */
export function lireStructure(): Structure {
  return structureDepuisTexte(lireTexte(CLE));
}

/** Stores the whole record as typed; a refused write leaves the previous record in storage. */
export function ecrireStructure(structure: Structure): Result<void> {
  return ecrireTexte(CLE, JSON.stringify(structure));
}
