// The root view's state as the screens see it: the registers kept in memory and written through,
// the organisation, the indicators, and the functions that change them.
import { useCallback, useMemo, useRef, useState } from 'react';
import { calculerIndicateurs } from '../data/indicateurs';
import { nomExploitation, nomProducteur } from '../data/noms';
import type { Result } from '../data/resultat';
import type { EntreeStockRecolte, Structure } from '../data/types';
import { vueRegistre } from '../data/vue';
import type { NomRegistreLu, Racine, RacineComplete, RegistresEcrits } from '../kit/racine';
import type { HorsRegistres, Registres } from './demarrage';
import { ECRITURES, ecrireChangements } from './ecritureRacine';

export interface RacineInitiale {
  registresInitiaux: Registres;
  horsRegistreInitial: HorsRegistres;
  illisibles: ReadonlySet<NomRegistreLu>;
  structureInitiale: Structure;
}

/** What the frame around the screens does for them. */
export type Cadre = Pick<Racine, 'setModuleActif' | 'afficherMessage' | 'afficherErreur' | 'ouvrirStructure'>;

export function useRacine(
  { registresInitiaux, horsRegistreInitial, illisibles, structureInitiale }: RacineInitiale,
  cadre: Cadre,
): RacineComplete {
  const [registres, setRegistres] = useState(registresInitiaux);
  // Handlers may call remplacer several times in one event: each call must see the lists that the
  // previous one stored, not those of the last render.
  const courant = useRef(registres);
  const horsRegistre = useRef(horsRegistreInitial);
  const [structure, setStructure] = useState(structureInitiale);

  const garder = useCallback((changements: Partial<Registres>) => {
    courant.current = { ...courant.current, ...changements };
    setRegistres(courant.current);
  }, []);

  // Lists a handler wrote itself arrive as stored: the screens get their records.
  const adopter = useCallback(
    (stockes: Partial<Registres>) => {
      const vues: Partial<Registres> = { ...stockes };
      for (const [nom] of ECRITURES) {
        const liste = stockes[nom];
        if (liste === undefined) continue;
        const vue = vueRegistre<never>(liste);
        horsRegistre.current = { ...horsRegistre.current, [nom]: vue.horsRegistre };
        Object.assign(vues, { [nom]: vue.liste });
      }
      if (stockes.entreesStock) vues.entreesStock = vueRegistre<EntreeStockRecolte>(stockes.entreesStock).liste;
      garder(vues);
    },
    [garder],
  );

  const remplacer = useCallback(
    (changements: Partial<RegistresEcrits>): Result<void> => {
      const ecrit = ecrireChangements(changements, courant.current, illisibles, horsRegistre.current);
      if (ecrit.ok) garder(changements);
      return ecrit;
    },
    [garder, illisibles],
  );

  // The campaign year comes from the clock at every render, so that the first render after the turn
  // of the year (a change of module) moves the campaign cards; the figures themselves are computed
  // again only when it or a register changes, not on every render (a keystroke in a search).
  const anneeCampagne = new Date().getFullYear();
  const indicateurs = useMemo(
    () => calculerIndicateurs(registres, new Date(anneeCampagne, 0, 1)),
    [registres, anneeCampagne],
  );

  return {
    ...registres,
    structure,
    indicateurs,
    remplacer,
    adopter,
    estIllisible: (nom) => illisibles.has(nom),
    setStructure,
    ...cadre,
    nomProducteur: (id) => nomProducteur(courant.current.producteurs, id),
    nomExploitation: (id) => nomExploitation(courant.current.exploitations, id),
  };
}
