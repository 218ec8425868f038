import type { ReactNode } from 'react';
import { EnConstruction } from '../shell/EnConstruction';
import type { EcranRacine, Racine } from '../shell/racine';

export interface EcranStocksRacine extends EcranRacine {
  /** The inputs screen: the stock articles of category "Intrant", with the same dialogs. */
  ecranIntrants(): ReactNode;
}

export function useEcranStocks(_racine: Racine): EcranStocksRacine {
  return {
    ecran: () => <EnConstruction titre="Stocks" />,
    ecranIntrants: () => <EnConstruction titre="Intrants" />,
    dialogues: () => null,
  };
}
