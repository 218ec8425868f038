import { aDesTextes, estParmi } from '../data/champs';
import { STATUTS_FORMATION, type SessionFormation } from '../data/typesOperations';
import type { Teinte } from '../kit/Badge';

export type FormulaireSession = Omit<SessionFormation, 'id'>;

/** The form of a new session: no default day, the status "Planifiée". */
export const sessionVide: Readonly<FormulaireSession> = Object.freeze({
  theme: '',
  formateur: '',
  lieu: '',
  dateDebut: '',
  dateFin: '',
  statut: 'Planifiée',
});

/** A stored session the screen shows: its six texts, and a status among the three. */
export function estSessionFormation(element: unknown): element is SessionFormation {
  return (
    aDesTextes(element, ['id', 'theme', 'formateur', 'lieu', 'dateDebut', 'dateFin']) &&
    estParmi(element.statut, STATUTS_FORMATION)
  );
}

/** The first refusal of the form, or null. The two ISO days compare as texts, in calendar order. */
export function refusSession(formulaire: FormulaireSession): string | null {
  if (!formulaire.theme.trim() || !formulaire.formateur.trim() || !formulaire.lieu.trim()) {
    return 'Veuillez renseigner tous les champs obligatoires.';
  }
  if (!formulaire.dateDebut || !formulaire.dateFin || formulaire.dateFin < formulaire.dateDebut) {
    return 'Les dates de formation sont invalides.';
  }
  return null;
}

/** The stored session, rebuilt from the seven fields only. */
export function sessionDepuisFormulaire(formulaire: FormulaireSession, id: string): SessionFormation {
  return {
    id,
    theme: formulaire.theme.trim(),
    formateur: formulaire.formateur.trim(),
    lieu: formulaire.lieu.trim(),
    dateDebut: formulaire.dateDebut,
    dateFin: formulaire.dateFin,
    statut: formulaire.statut,
  };
}

export function formulaireDeSession(session: SessionFormation): FormulaireSession {
  const { theme, formateur, lieu, dateDebut, dateFin, statut } = session;
  return { theme, formateur, lieu, dateDebut, dateFin, statut };
}

export function teinteSession(statut: string): Teinte {
  if (statut === 'Terminée') return 'vert';
  return statut === 'En cours' ? 'ambre' : 'bleu';
}
