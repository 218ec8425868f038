import { EnConstruction } from '../shell/EnConstruction';
import type { Exploitation } from '../shell/types';

export function EcranParcelles(_props: { exploitations: Exploitation[] }) {
  return <EnConstruction titre="Parcelles" />;
}
