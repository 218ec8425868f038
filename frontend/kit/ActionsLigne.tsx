import type { ReactNode } from 'react';

/** A deletion asked inside the row itself: its buttons stand in place of the row's actions. */
export interface ConfirmationEnLigne {
  /** The question drawn before the buttons, if any. */
  question?: string;
  /** The confirming button's label ("Confirmer" when left out). */
  libelle?: string;
  confirmer: () => void;
  annuler: () => void;
}

interface Props {
  /** Left out where a row cannot be edited from this screen. */
  modifier?: () => void;
  /** Left out where a row cannot be deleted from this screen. */
  supprimer?: () => void;
  /** Both buttons greyed out, e.g. for a record that other records depend on. */
  bloquees?: boolean;
  /** Ghost buttons, as the crops screen draws them. */
  discretes?: boolean;
  /** While set, the row asks to confirm its deletion instead of offering its actions. */
  confirmation?: ConfirmationEnLigne | null;
  /** Further buttons, drawn before "Modifier". */
  children?: ReactNode;
}

/** The last cell's buttons of a register row. */
export function ActionsLigne({ modifier, supprimer, bloquees, discretes, confirmation, children }: Props) {
  if (confirmation) {
    return (
      <div className="rowActions rowConfirmation">
        {confirmation.question !== undefined && <span>{confirmation.question}</span>}
        <button type="button" className="danger" onClick={confirmation.confirmer}>
          {confirmation.libelle ?? 'Confirmer'}
        </button>
        <button type="button" className="secondary" onClick={confirmation.annuler}>
          Annuler
        </button>
      </div>
    );
  }
  return (
    <div className="rowActions">
      {children}
      {modifier && (
        <button type="button" className={discretes ? 'ghost' : 'secondary'} disabled={bloquees} onClick={modifier}>
          Modifier
        </button>
      )}
      {supprimer && (
        <button type="button" className={discretes ? 'ghost danger' : 'danger'} disabled={bloquees} onClick={supprimer}>
          Supprimer
        </button>
      )}
    </div>
  );
}
