import { EnConstruction } from './EnConstruction';

export function EcranUtilisateurs() {
  return <EnConstruction titre="Utilisateurs" />;
}
