import { creerSauvegarde } from '../backup/sauvegarde.store';

/** The update flow's backup before an install, a manual one: the update module never imports the backups. */
export const sauvegarderAvantMiseAJour = () => creerSauvegarde('manuelle');
