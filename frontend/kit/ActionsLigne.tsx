import type { ReactNode } from 'react';

interface Props {
  modifier: () => void;
  /** Left out where a row cannot be deleted from this screen. */
  supprimer?: () => void;
  /** Both buttons greyed out, e.g. for a record that other records depend on. */
  bloquees?: boolean;
  /** Ghost buttons, as the crops screen draws them. */
  discretes?: boolean;
  /** Further buttons, drawn before "Modifier". */
  children?: ReactNode;
}

/** The last cell's buttons of a register row. */
export function ActionsLigne({ modifier, supprimer, bloquees, discretes, children }: Props) {
  return (
    <div className="rowActions">
      {children}
      <button type="button" className={discretes ? 'ghost' : 'secondary'} disabled={bloquees} onClick={modifier}>
        Modifier
      </button>
      {supprimer && (
        <button type="button" className={discretes ? 'ghost danger' : 'danger'} disabled={bloquees} onClick={supprimer}>
          Supprimer
        </button>
      )}
    </div>
  );
}
