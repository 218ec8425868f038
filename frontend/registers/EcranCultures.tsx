import { EnConstruction } from '../shell/EnConstruction';

export function EcranCultures() {
  return <EnConstruction titre="Cultures" />;
}
