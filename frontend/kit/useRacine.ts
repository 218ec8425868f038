// The root view's state as the screens see it: the registers kept in memory and written through,
// the organisation, the indicators, and the functions that change them. The program feeds it the
// start-up load; the screens' component tests feed it the same registers read from test storage.
import { useCallback, useMemo, useRef, useState } from 'react';
import { calculerIndicateurs } from '../data/indicateurs';
import { nomExploitation, nomProducteur } from '../data/noms';
import { registreDe } from '../data/registre';
import type { Result } from '../data/resultat';
import type { EntreeStockRecolte, Structure } from '../data/types';
import { adopterTenus, ecrireChangements, listesDe, type RegistresTenus } from './ecritureRacine';
import type { NomRegistreLu, Racine, RacineComplete, Registres, RegistresEcrits, Stockes } from './racine';

/** The registers as read at start-up. */
export interface RacineInitiale {
  /** What the screens see: each written-through register's records, objects shown as texts. */
  registres: Registres;
  /** The written-through registers as held, every stored element with them. */
  tenus: RegistresTenus;
  illisibles: ReadonlySet<NomRegistreLu>;
  structure: Structure;
}

/** What the frame around the screens does for them. */
export type Cadre = Pick<Racine, 'setModuleActif' | 'afficherMessage' | 'afficherErreur' | 'ouvrirStructure'>;

type Etat = Pick<RacineInitiale, 'registres' | 'tenus'>;

export function useRacine(
  { registres: registresInitiaux, tenus: tenusInitiaux, illisibles, structure: structureInitiale }: RacineInitiale,
  cadre: Cadre,
): RacineComplete {
  const [{ registres }, setEtat] = useState<Etat>({ registres: registresInitiaux, tenus: tenusInitiaux });
  // Handlers may call remplacer several times in one event: each call must see the registers that
  // the previous one stored, not those of the last render.
  const courant = useRef<Etat>({ registres: registresInitiaux, tenus: tenusInitiaux });
  const [structure, setStructure] = useState(structureInitiale);

  const garder = useCallback((tenus: Partial<RegistresTenus>, directs: Partial<Registres> = {}) => {
    const avant = courant.current;
    courant.current = {
      registres: { ...avant.registres, ...directs, ...listesDe(tenus) },
      tenus: { ...avant.tenus, ...tenus },
    };
    setEtat(courant.current);
  }, []);

  // Lists a handler wrote itself arrive as stored: the root view holds them as registers again.
  const adopter = useCallback(
    (stockes: Partial<Registres>) => {
      const { entreesStock } = stockes;
      const vues = entreesStock ? { entreesStock: registreDe<EntreeStockRecolte>(entreesStock).liste } : {};
      garder(adopterTenus(stockes, courant.current.tenus), { ...stockes, ...vues });
    },
    [garder],
  );

  const remplacer = useCallback(
    (changements: Partial<RegistresEcrits>): Result<Stockes> => {
      const ecrit = ecrireChangements(changements, courant.current.tenus);
      if (!ecrit.ok) return ecrit;
      garder(ecrit.value);
      const stockes: Partial<Record<string, readonly unknown[]>> = {};
      for (const [nom, tenu] of Object.entries(ecrit.value)) stockes[nom] = tenu.elements;
      return { ok: true, value: stockes };
    },
    [garder],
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
    nomProducteur: (id) => nomProducteur(courant.current.registres.producteurs, id),
    nomExploitation: (id) => nomExploitation(courant.current.registres.exploitations, id),
  };
}
