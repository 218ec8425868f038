// A small stand-in for the root view, for component tests of the screens that are parts of it:
// it keeps the registers in state and writes them through the storage module the way the root
// view promises to (storage first, memory only after every write succeeded, never over a register
// that was unreadable when it was loaded).
import { useState, type ReactNode } from 'react';
import { BulleToast, useToast } from './useToast';
import { CLES } from '../data/registres';
import { calculerIndicateurs } from '../data/indicateurs';
import { nomExploitation, nomProducteur } from '../data/noms';
import { REFUS_ILLISIBLE, type NomRegistreEcrit, type Racine, type RegistresEcrits } from './racine';
import { ecrireRegistre, lireRegistre } from '../data/storage';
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

function charger() {
  const illisibles = new Set<string>();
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
  return { registres, horsRegistre, entreesStock: entrees.liste, illisibles };
}

interface Props {
  rendre(racine: Racine): ReactNode;
}

export function RacineDeTest({ rendre }: Props) {
  const [depart] = useState(charger);
  const [registres, setRegistres] = useState<RegistresEcrits>(depart.registres);
  const [entreesStock, setEntreesStock] = useState(depart.entreesStock);
  const toast = useToast();

  const racine: Racine = {
    ...registres,
    entreesStock,
    structure: { ...structureParDefaut },
    indicateurs: calculerIndicateurs(registres, new Date()),
    remplacer(changements, consultes = []) {
      if (consultes.some((nom) => depart.illisibles.has(nom))) {
        toast.afficherErreur(REFUS_ILLISIBLE);
        return false;
      }
      for (const nom of ORDRE) {
        const liste = changements[nom];
        if (liste === undefined) continue;
        if (depart.illisibles.has(nom)) {
          toast.afficherErreur(REFUS_ILLISIBLE);
          return false;
        }
        const ecrit = ecrireRegistre(CLE_DE[nom], versStockage(liste, depart.horsRegistre[nom]));
        if (!ecrit.ok) {
          toast.afficherErreur(ecrit.error);
          return false;
        }
      }
      setRegistres((courant) => ({ ...courant, ...changements }));
      return true;
    },
    adopter({ entreesStock: entrees, ...changements }) {
      setRegistres((courant) => ({ ...courant, ...changements }));
      if (entrees) setEntreesStock(entrees);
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
