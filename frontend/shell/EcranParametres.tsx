import { EnConstruction } from './EnConstruction';
import type { Structure } from './types';

export function EcranParametres(_props: { structure: Structure; onEditStructure: () => void }) {
  return <EnConstruction titre="Paramètres" />;
}
