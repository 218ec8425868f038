// Rules of the finance journal: plain functions, no React, storage or clock.
import { texte } from '../data/champs';
import { remplacerEnregistrement } from '../data/registre';
import { codeSuivant } from '../data/codes';
import { enNombre } from '../data/nombres';
import type { OperationFinanciere } from '../data/types';
import type { Encaissement } from '../data/typesCommerciaux';
import { failure, success, type Result } from '../data/resultat';

export const TYPES_OPERATION = ['Recette', 'Dépense'] as const;
export const FILTRES_TYPE = ['Toutes', ...TYPES_OPERATION] as const;
export const CATEGORIES_OPERATION = [
  'Vente',
  'Intrants',
  'Transport',
  'Main-d’œuvre',
  'Matériel',
  'Services',
  'Autre',
] as const;

/** The entry dialog's values: every field of an entry except its identity. */
export type FormulaireOperation = Omit<OperationFinanciere, 'id' | 'code' | 'createdAt'>;

/** An entry that a payment points to: it can be neither edited nor deleted. */
export function estProtegee(operation: OperationFinanciere, encaissements: readonly Encaissement[]): boolean {
  return encaissements.some((paiement) => paiement.financeId === operation.id);
}

/** Refuses to edit or delete an entry that a payment points to. */
export function verifierLibre(
  operation: OperationFinanciere,
  encaissements: readonly Encaissement[],
  geste: 'modification' | 'suppression',
): Result<void> {
  return estProtegee(operation, encaissements)
    ? failure(`Écriture liée à un encaissement : ${geste} interdite`)
    : success(undefined);
}

/**
 * The entries of the type chosen whose text holds the trimmed query: code, type, day, wording,
 * category, mode and remarks, in that order and joined by spaces; the amount is not searched.
 */
export function filtrerOperations(
  operations: readonly OperationFinanciere[],
  recherche: string,
  type: string,
): OperationFinanciere[] {
  const cherche = recherche.trim().toLocaleLowerCase('fr');
  return operations.filter((operation) => {
    if (type !== 'Toutes' && operation.type !== type) return false;
    if (cherche === '') return true;
    return [
      operation.code,
      operation.type,
      operation.dateOperation,
      operation.libelle,
      operation.categorie,
      operation.modePaiement,
      operation.observations,
    ]
      .map((valeur) => texte(valeur))
      .filter((valeur) => valeur !== '')
      .join(' ')
      .toLocaleLowerCase('fr')
      .includes(cherche);
  });
}

/** The form of an entry opened for editing: its fields without id, code and creation time. */
export function formulaireDepuis(operation: OperationFinanciere): FormulaireOperation {
  const { id: _id, code: _code, createdAt: _createdAt, ...champs } = operation;
  return champs;
}

/**
 * A new entry put first, numbered after the highest "FIN-" number of the journal and of the
 * entries that a pending payment will still add to it.
 */
export function creerOperation(
  formulaire: FormulaireOperation,
  operations: readonly OperationFinanciere[],
  id: string,
  maintenant: Date,
  enAttente: readonly { code?: unknown }[] = [],
): OperationFinanciere[] {
  const operation: OperationFinanciere = {
    id,
    code: codeSuivant('FIN', [...operations, ...enAttente]),
    createdAt: maintenant.toISOString(),
    ...formulaire,
    montant: enNombre(formulaire.montant),
  };
  return [operation, ...operations];
}

/**
 * The edited entry in the place of the one it replaces (found by identity: entries need not carry
 * an id), keeping its id, code, creation time and every other stored field.
 */
export function modifierOperation(
  formulaire: FormulaireOperation,
  ancienne: OperationFinanciere,
  operations: readonly OperationFinanciere[],
): OperationFinanciere[] {
  return remplacerEnregistrement(operations, ancienne, {
    ...ancienne,
    ...formulaire,
    montant: enNombre(formulaire.montant),
  });
}
