import { EnConstruction } from '../shell/EnConstruction';
import type { EcranRacine, Racine } from '../shell/racine';
import type { Producteur } from '../shell/types';

export interface EcranProducteursRacine extends EcranRacine {
  ouvrirNouveauProducteur(): void;
  ouvrirModificationProducteur(producteur: Producteur): void;
}

export function useEcranProducteurs(_racine: Racine): EcranProducteursRacine {
  return {
    ecran: () => <EnConstruction titre="Producteurs" />,
    dialogues: () => null,
    ouvrirNouveauProducteur: () => {},
    ouvrirModificationProducteur: () => {},
  };
}
