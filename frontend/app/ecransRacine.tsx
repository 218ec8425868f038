// The screens that are parts of the root view. Their state lives in the root view through these
// hooks, so it survives a change of module: the root view calls them on every render, whichever
// module is shown, and draws their dialogs over every module.
import { useEcranRecoltes } from '../harvests/useEcranRecoltes';
import { useEcranStocks } from '../harvests/useEcranStocks';
import type { RacineComplete } from '../kit/racine';
import { useEcranExploitations } from '../registers/useEcranExploitations';
import { useEcranProducteurs } from '../registers/useEcranProducteurs';
import { useEcranCommercialisation } from '../sales/useEcranCommercialisation';
import { useEcranFinances } from '../sales/useEcranFinances';

export function useEcransRacine(racine: RacineComplete) {
  return {
    producteurs: useEcranProducteurs(racine),
    exploitations: useEcranExploitations(racine),
    recoltes: useEcranRecoltes(racine),
    stocks: useEcranStocks(racine),
    commercialisation: useEcranCommercialisation(racine),
    finances: useEcranFinances(racine),
  };
}

export type EcransRacine = ReturnType<typeof useEcransRacine>;

/** Whose dialogs the root view draws, in this order, each with the module a fault in them names. */
export const DIALOGUES_RACINE: readonly (readonly [keyof EcransRacine, string])[] = [
  ['producteurs', 'Producteurs'],
  ['exploitations', 'Exploitations'],
  ['commercialisation', 'Commercialisation'],
  ['finances', 'Finances'],
  ['stocks', 'Stocks'],
  ['recoltes', 'Récoltes'],
];
