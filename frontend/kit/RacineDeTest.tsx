// The root view for component tests of the screens that are parts of it: its own state hook and
// write-through, fed by the written-through registers read from storage as at start-up, and its
// toast.
import { useState, type ReactNode } from 'react';
import { BulleToast, useToast } from './useToast';
import { CLES } from '../data/registres';
import { registreDe } from '../data/registre';
import type { NomRegistreLu, RacineComplete, RegistresDirects } from './racine';
import { lireRegistre } from '../data/storage';
import { structureParDefaut } from '../data/defauts';
import type { EntreeStockRecolte } from '../data/types';
import { lireTenus, listesDe } from './ecritureRacine';
import { useRacine, type RacineInitiale } from './useRacine';

/** The sales and finance registers as the sales module's loaders give them. */
export interface DirectsDeTest {
  registres: Omit<RegistresDirects, 'entreesStock'>;
  illisibles: readonly NomRegistreLu[];
}

const sansDirects = (): DirectsDeTest => ({
  registres: {
    clients: [],
    encaissements: [],
    parametresFiscaux: { pays: 'Niger', identifiantFiscal: '', taxes: [] },
  },
  illisibles: [],
});

function charger(directs: () => DirectsDeTest): RacineInitiale {
  const illisibles = new Set<NomRegistreLu>();
  const tenus = lireTenus(illisibles);
  const entrees = lireRegistre<EntreeStockRecolte>(CLES.entreesStock);
  if (entrees.illisible) illisibles.add('entreesStock');
  const autres = directs();
  for (const nom of autres.illisibles) illisibles.add(nom);
  return {
    registres: {
      ...listesDe(tenus),
      entreesStock: registreDe<EntreeStockRecolte>(entrees.liste).liste,
      ...autres.registres,
    },
    tenus,
    illisibles,
    structure: { ...structureParDefaut },
  };
}

const rien = () => {};

interface Props {
  rendre(racine: RacineComplete): ReactNode;
  /** Loads the sales and finance screens' registers; none by default. */
  directs?: () => DirectsDeTest;
}

export function RacineDeTest({ rendre, directs = sansDirects }: Props) {
  const [depart] = useState(() => charger(directs));
  // A message stays until the next one: a test reads it after its last step, however long a busy
  // machine takes between the two (the root view's timing is tested with the toast itself).
  const toast = useToast(null);
  const racine = useRacine(depart, {
    setModuleActif: rien,
    afficherMessage: toast.afficherMessage,
    afficherErreur: toast.afficherErreur,
    ouvrirStructure: rien,
  });

  return (
    <>
      {rendre(racine)}
      <BulleToast toast={toast} />
    </>
  );
}
