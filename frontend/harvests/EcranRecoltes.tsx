import { EnConstruction } from '../shell/EnConstruction';
import type { EcranRacine, Racine } from '../shell/racine';

export function useEcranRecoltes(_racine: Racine): EcranRacine {
  return { ecran: () => <EnConstruction titre="Récoltes" />, dialogues: () => null };
}
