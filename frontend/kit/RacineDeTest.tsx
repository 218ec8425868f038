// A small stand-in for the root view, for component tests of the screens that are parts of it:
// it keeps the registers in state and writes them through the storage module the way the root
// view promises to (storage first, memory only after every write succeeded, never over a register
// that was unreadable when it was loaded).
import { useRef, useState, type ReactNode } from 'react';
import { BulleToast, useToast } from './useToast';
import { CLES } from '../data/registres';
import { failure, success } from '../data/resultat';
import { calculerIndicateurs } from '../data/indicateurs';
import { nomExploitation, nomProducteur } from '../data/noms';
import {
  type NomRegistreEcrit,
  type NomRegistreLu,
  type RacineComplete,
  type RegistresDirects,
  type RegistresEcrits,
} from './racine';
import { ecrireRegistre, lireRegistre, REFUS_ILLISIBLE } from '../data/storage';
import { versStockage, vueRegistre, type HorsRegistre } from '../data/vue';
import { structureParDefaut } from '../data/defauts';
import type { EntreeStockRecolte } from '../data/types';

const CLE_DE: Record<NomRegistreEcrit, string> = {
  producteurs: CLES.producteurs,
  exploitations: CLES.exploitations,
  recoltes: CLES.recoltes,
  articlesStock: CLES.stocks,
  mouvementsStock: CLES.mouvements,
  operationsFinancieres: CLES.finances,
};
const ORDRE = Object.keys(CLE_DE) as NomRegistreEcrit[];

/** The sales and finance registers as the sales module's loaders give them. */
export interface DirectsDeTest {
  registres: Omit<RegistresDirects, 'entreesStock'>;
  illisibles: readonly NomRegistreLu[];
}

const sansDirects = (): DirectsDeTest => ({
  registres: {
    clients: [],
    ventes: [],
    encaissements: [],
    parametresFiscaux: { pays: 'Niger', identifiantFiscal: '', taxes: [] },
  },
  illisibles: [],
});

function charger(directs: () => DirectsDeTest) {
  const illisibles = new Set<NomRegistreLu>();
  const registres = {} as RegistresEcrits;
  const horsRegistre = {} as Record<NomRegistreEcrit, HorsRegistre[]>;
  for (const nom of ORDRE) {
    const lu = lireRegistre(CLE_DE[nom]);
    if (lu.illisible) illisibles.add(nom);
    const vue = vueRegistre(lu.liste);
    horsRegistre[nom] = vue.horsRegistre;
    (registres as unknown as Record<string, unknown[]>)[nom] = vue.liste;
  }
  const entrees = lireRegistre<EntreeStockRecolte>(CLES.entreesStock);
  if (entrees.illisible) illisibles.add('entreesStock');
  const autres = directs();
  for (const nom of autres.illisibles) illisibles.add(nom);
  return { registres: { ...registres, entreesStock: entrees.liste, ...autres.registres }, horsRegistre, illisibles };
}

interface Props {
  rendre(racine: RacineComplete): ReactNode;
  /** Loads the sales and finance screens' registers; none by default. */
  directs?: () => DirectsDeTest;
}

export function RacineDeTest({ rendre, directs = sansDirects }: Props) {
  const [depart] = useState(() => charger(directs));
  const [registres, setRegistres] = useState<RegistresEcrits & RegistresDirects>(depart.registres);
  const horsRegistre = useRef(depart.horsRegistre);
  // A message stays until the next one: a test reads it after its last step, however long a busy
  // machine takes between the two (the root view's timing is tested with the toast itself).
  const toast = useToast(null);

  const racine: RacineComplete = {
    ...registres,
    structure: { ...structureParDefaut },
    indicateurs: calculerIndicateurs(registres, new Date()),
    remplacer(changements) {
      for (const nom of ORDRE) {
        const liste = changements[nom];
        if (liste === undefined) continue;
        if (depart.illisibles.has(nom)) return failure(REFUS_ILLISIBLE);
        const ecrit = ecrireRegistre(CLE_DE[nom], versStockage(liste, horsRegistre.current[nom]));
        if (!ecrit.ok) return ecrit;
      }
      setRegistres((courant) => ({ ...courant, ...changements }));
      return success(undefined);
    },
    // Lists written by a handler arrive as stored, as in the root view.
    adopter(stockes) {
      const vues: Partial<RegistresEcrits & RegistresDirects> = { ...stockes };
      for (const nom of ORDRE) {
        const liste = stockes[nom];
        if (liste === undefined) continue;
        const vue = vueRegistre<never>(liste);
        horsRegistre.current = { ...horsRegistre.current, [nom]: vue.horsRegistre };
        Object.assign(vues, { [nom]: vue.liste });
      }
      setRegistres((courant) => ({ ...courant, ...vues }));
    },
    estIllisible: (nom) => depart.illisibles.has(nom),
    setStructure: () => {},
    setModuleActif: () => {},
    afficherMessage: toast.afficherMessage,
    afficherErreur: toast.afficherErreur,
    ouvrirStructure: () => {},
    nomProducteur: (id) => nomProducteur(registres.producteurs, id),
    nomExploitation: (id) => nomExploitation(registres.exploitations, id),
  };

  return (
    <>
      {rendre(racine)}
      <BulleToast toast={toast} />
    </>
  );
}
