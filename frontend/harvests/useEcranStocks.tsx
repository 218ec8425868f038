// The stocks and inputs screens as parts of the root view: one set of dialogs serves both.
import type { ReactNode } from 'react';
import type { EcranRacine, Racine } from '../kit/racine';
import { useArticlesStock } from './articlesStock';
import { EcranIntrants } from './EcranIntrants';
import { EcranStocks } from './EcranStocks';

export interface EcranStocksRacine extends EcranRacine {
  /** The inputs screen: the stock articles of category "Intrant", with the same dialogs. */
  ecranIntrants(): ReactNode;
}

export function useEcranStocks(racine: Racine): EcranStocksRacine {
  const stocks = useArticlesStock(racine);
  return {
    ecran: () => <EcranStocks racine={racine} stocks={stocks} />,
    ecranIntrants: () => <EcranIntrants racine={racine} stocks={stocks} />,
    dialogues: stocks.dialogues,
    fermerDialogues: stocks.fermerDialogues,
  };
}
