// The one journalled write of several registers. The journal (every record the change adds) is
// stored first, then each register in a fixed order, then the journal is removed. A journal left
// behind by a refused write or a closed window is replayed at the next start: each record is added
// only where its register does not hold it yet, so a replay after any step, or twice, ends with the
// same registers.
import { failure, success, type Result } from './resultat';
import { ecrireRegistre, ecrireTexte, lireRegistrePourEcriture, lireTexte, supprimerCle } from './storage';

/** One register the journal adds a record to, newest first. */
export interface EcritureJournal<J> {
  cle: string;
  /** The failure text when the register cannot be read for writing. */
  illisible: string;
  /** The record the journal adds to this register. */
  element(journal: J): unknown;
  /** True when the stored element is the journal's record (already written). */
  estPresent(stocke: unknown, journal: J): boolean;
}

export interface DefinitionJournal<J> {
  /** The journal's own storage key. */
  cle: string;
  /** The failure text when the stored journal is not JSON. */
  illisible: string;
  /** The journal read from its parsed text, or the failure text when it is not a valid one. */
  valider(valeur: unknown): Result<J>;
  /** The registers it writes, in their order. */
  ecritures: readonly EcritureJournal<J>[];
  /** A refusal found once every register is read and before anything is written. */
  conflit?(journal: J, registres: readonly (readonly unknown[])[]): Result<void>;
  /** The error thrown by a replay; its message is shown as it stands. */
  erreur(message: string): Error;
}

/** True while a change written behind this journal has not completed. */
export function journalEnAttente(definition: DefinitionJournal<unknown>): boolean {
  const texte = lireTexte(definition.cle);
  return texte !== null && texte !== '';
}

/**
 * Adds the journal's records where they are missing, then removes the journal; gives every
 * register as it then stands, by key. Throws the definition's error, the journal left in place,
 * when a register cannot be read (before anything is written) or a write is refused.
 */
function appliquer<J>(definition: DefinitionJournal<J>, journal: J): Map<string, unknown[]> {
  const lus = definition.ecritures.map((ecriture) => {
    const lu = lireRegistrePourEcriture<unknown>(ecriture.cle);
    if (!lu.ok) throw definition.erreur(ecriture.illisible);
    return lu.value;
  });
  const sansConflit = definition.conflit?.(journal, lus) ?? success(undefined);
  if (!sansConflit.ok) throw definition.erreur(sansConflit.error);

  const registres = new Map<string, unknown[]>();
  definition.ecritures.forEach((ecriture, rang) => {
    const stockes = lus[rang];
    if (stockes.some((stocke) => ecriture.estPresent(stocke, journal))) {
      registres.set(ecriture.cle, stockes);
      return;
    }
    const liste = [ecriture.element(journal), ...stockes];
    const ecrit = ecrireRegistre(ecriture.cle, liste);
    if (!ecrit.ok) throw definition.erreur(ecrit.error);
    registres.set(ecriture.cle, liste);
  });
  const retire = supprimerCle(definition.cle);
  if (!retire.ok) throw definition.erreur(retire.error);
  return registres;
}

/**
 * Completes a pending journal, if any; throws the definition's error when it cannot. A failed
 * replay is no refusal to show beside a form: it stops the start-up, or the reader that replays
 * catches it and counts the registers it writes as unreadable.
 */
export function reprendreJournal<J>(definition: DefinitionJournal<J>): void {
  const texte = lireTexte(definition.cle);
  if (texte === null || texte === '') return;
  let valeur: unknown;
  try {
    valeur = JSON.parse(texte);
  } catch {
    throw definition.erreur(definition.illisible);
  }
  const lu = definition.valider(valeur);
  if (!lu.ok) throw definition.erreur(lu.error);
  appliquer(definition, lu.value);
}

/** How far a refused journalled write went. */
export interface EtapeRefusee {
  /** `journal`: nothing was stored, the change can be made again; `registres`: the journal is
   *  stored and the replay at the next start completes the change. */
  etape: 'journal' | 'registres';
}

/** Every register the write touched as it then stands, by key; or how far a refused one went. */
export type IssueJournal = Result<Map<string, unknown[]>, EtapeRefusee>;

/** Makes the change: the journal first, then each register, then the journal is removed. */
export function ecrireAvecJournal<J>(definition: DefinitionJournal<J>, journal: J): IssueJournal {
  const note = ecrireTexte(definition.cle, JSON.stringify(journal));
  if (!note.ok) return { ...failure(note.error), etape: 'journal' };
  try {
    return success(appliquer(definition, journal));
  } catch (erreur) {
    return { ...failure(erreur instanceof Error ? erreur.message : String(erreur)), etape: 'registres' };
  }
}
