// What the root view hands to the screens that are parts of it. The root view owns this state;
// the screens read it and change it only through the functions here.
import type { ReactNode } from 'react';
import type { Indicateurs } from '../data/indicateurs';
import type { Result } from '../data/resultat';
import type {
  ArticleStock,
  EntreeStockRecolte,
  Exploitation,
  MouvementStock,
  OperationFinanciere,
  Producteur,
  Recolte,
  Structure,
} from '../data/types';
import type { Client, Encaissement, ParametresFiscaux, Vente } from '../data/typesCommerciaux';

/** The registers that the root view writes through to storage. */
export interface RegistresEcrits {
  producteurs: Producteur[];
  exploitations: Exploitation[];
  recoltes: Recolte[];
  articlesStock: ArticleStock[];
  mouvementsStock: MouvementStock[];
  ventes: Vente[];
  operationsFinancieres: OperationFinanciere[];
}
export type NomRegistreEcrit = keyof RegistresEcrits;

/** Registers the root view keeps in memory beside those it writes through; their own handlers write them. */
export interface RegistresDirects {
  entreesStock: EntreeStockRecolte[];
  clients: Client[];
  encaissements: Encaissement[];
  parametresFiscaux: ParametresFiscaux;
}

export type NomRegistreLu = NomRegistreEcrit | 'entreesStock' | 'clients' | 'encaissements';

export type Registres = RegistresEcrits & RegistresDirects;

/** Written-through registers as stored, every element that is not a record with them. */
export type Stockes = { readonly [N in NomRegistreEcrit]?: readonly unknown[] };

export interface Racine extends RegistresEcrits {
  entreesStock: EntreeStockRecolte[];
  structure: Structure;
  indicateurs: Indicateurs;

  /**
   * Replaces written-through registers: the new lists are written to storage first, as one
   * change in the root view's order; only when storage holds all of them are the lists in memory
   * replaced. A list names by identity the shown records it keeps; a record standing in the place
   * of a shown one it no longer holds replaces it. Records the screen did not change, and stored
   * elements it does not show, are written back as they were stored, in their places. Gives the
   * registers written, as now stored. A refusal (`REFUS_ILLISIBLE` when a register unreadable at
   * start-up is among those written, or storage's own text) says why in French, for the caller to
   * show or to put in its own words; nothing in storage or memory changes. A change checked
   * against a register that may be unreadable asks `estIllisible` before its check.
   */
  remplacer(changements: Partial<RegistresEcrits>): Result<Stockes>;
  /**
   * Replaces lists in memory that the caller has already written to storage itself, given as they
   * are stored: the root view keeps what the screens see of them.
   */
  adopter(changements: Partial<RegistresEcrits> & { entreesStock?: EntreeStockRecolte[] }): void;
  /** True when the register's stored text could not be read at start-up: never write over it. */
  estIllisible(registre: NomRegistreLu): boolean;

  setStructure(structure: Structure): void;
  setModuleActif(id: string): void;
  /** The root view's toast: "✓ " + text, cleared 2,200 ms later. */
  afficherMessage(texte: string): void;
  /** The toast for a refusal or a failure: the text alone, in the failure style, never "✓ ". */
  afficherErreur(texte: string): void;
  /** Opens the organisation dialog. */
  ouvrirStructure(): void;
  nomProducteur(id: string): string;
  nomExploitation(id: string): string;
}

/** A screen that is part of the root view: its state lives in the root view through this hook. */
export interface EcranRacine {
  ecran(): ReactNode;
  /** Its dialogs, drawn by the root view over every module while open. */
  dialogues(): ReactNode;
  /** Closes every one of its dialogs: the root view does so when one of them fails to draw. */
  fermerDialogues(): void;
}

/** The root view's state as the sales, finance and report screens need it. */
export interface RacineComplete extends Racine, RegistresDirects {
  adopter(changements: Partial<RegistresEcrits> & Partial<RegistresDirects>): void;
}
