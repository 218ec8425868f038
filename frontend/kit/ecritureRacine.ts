// The root view's registers: each one it writes is held as a register value of the core, read
// from its key at start-up; changed registers go to storage as one change, in a fixed order,
// before the values in memory are replaced.
import { CLES } from '../data/registres';
import { changer, ecrireEnsemble, registreDe, type Registre } from '../data/registre';
import { success, type Result } from '../data/resultat';
import { lireRegistre } from '../data/storage';
import type { NomRegistreEcrit, NomRegistreLu, RegistresEcrits, Stockes } from './racine';

/** The written-through registers as the root view holds them. */
export type RegistresTenus = { [N in NomRegistreEcrit]: Registre<RegistresEcrits[N][number]> };

/**
 * The written-through registers and their keys, in the order they are written; the sales are shown
 * as stored (their tax breakdown is an object by design, and the sales screens read every field
 * as it is stored).
 */
export const ECRITURES: readonly { nom: NomRegistreEcrit; cle: string; commeStockes?: boolean }[] = [
  { nom: 'producteurs', cle: CLES.producteurs },
  { nom: 'exploitations', cle: CLES.exploitations },
  { nom: 'recoltes', cle: CLES.recoltes },
  { nom: 'articlesStock', cle: CLES.stocks },
  { nom: 'mouvementsStock', cle: CLES.mouvements },
  { nom: 'ventes', cle: CLES.ventes, commeStockes: true },
  { nom: 'operationsFinancieres', cle: CLES.finances },
];

/** A written-through register held from its stored elements; an unreadable one refuses every write. */
const tenu = ({ commeStockes }: (typeof ECRITURES)[number], elements: readonly unknown[], illisible: boolean) =>
  registreDe(elements, { commeStockes, illisible });

/**
 * Every written-through register read from its key, leniently. A register already in
 * `illisibles` (a journal replay failed over it), or whose text cannot be read, is held empty and
 * unwritable, and is added to `illisibles`.
 */
export function lireTenus(illisibles: Set<NomRegistreLu>): RegistresTenus {
  const tenus: Partial<Record<NomRegistreEcrit, Registre<unknown>>> = {};
  for (const ecriture of ECRITURES) {
    const lecture = lireRegistre<unknown>(ecriture.cle);
    if (lecture.illisible) illisibles.add(ecriture.nom);
    const illisible = illisibles.has(ecriture.nom);
    tenus[ecriture.nom] = tenu(ecriture, illisible ? [] : lecture.liste, illisible);
  }
  return tenus as RegistresTenus;
}

/** The registers held again from lists a handler stored itself; an unreadable one stays unwritable. */
export function adopterTenus(stockes: Stockes, avant: RegistresTenus): Partial<RegistresTenus> {
  const tenus: Partial<Record<NomRegistreEcrit, Registre<unknown>>> = {};
  for (const ecriture of ECRITURES) {
    const elements = stockes[ecriture.nom];
    if (elements !== undefined) tenus[ecriture.nom] = tenu(ecriture, elements, avant[ecriture.nom].illisible);
  }
  return tenus as Partial<RegistresTenus>;
}

/** The records each held register shows, by name. */
export function listesDe(tenus: RegistresTenus): RegistresEcrits;
export function listesDe(tenus: Partial<RegistresTenus>): Partial<RegistresEcrits>;
export function listesDe(tenus: Partial<RegistresTenus>): Partial<RegistresEcrits> {
  const listes: Partial<Record<NomRegistreEcrit, unknown>> = {};
  for (const [nom, tenu] of Object.entries(tenus)) listes[nom as NomRegistreEcrit] = tenu.liste;
  return listes as Partial<RegistresEcrits>;
}

/**
 * Writes every list of `changements` that differs from the one shown, as one change (see
 * `changer` for what each stored element becomes); gives the registers as they then stand. A
 * register that could not be read at start-up is shown empty, so writing it would destroy what is
 * stored: the whole change is then refused.
 */
export function ecrireChangements(
  changements: Partial<RegistresEcrits>,
  tenus: RegistresTenus,
): Result<Partial<RegistresTenus>> {
  const ecritures = ECRITURES.flatMap(({ nom, cle }) => {
    const liste = changements[nom];
    const avant = tenus[nom] as Registre<unknown>;
    return liste === undefined || liste === avant.liste ? [] : [{ nom, cle, registre: changer(avant, liste) }];
  });
  const ecrit = ecrireEnsemble(ecritures);
  if (!ecrit.ok) return ecrit;
  return success(Object.fromEntries(ecritures.map(({ nom, registre }) => [nom, registre])) as Partial<RegistresTenus>);
}
