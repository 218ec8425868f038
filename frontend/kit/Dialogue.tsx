import type { ReactNode } from 'react';

interface Props {
  eyebrow: string;
  titre: string;
  /** Extra panel classes after "modal", e.g. "producerModal" or "confirmModal". */
  classe?: string;
  role?: 'dialog' | 'alertdialog';
  fermer: () => void;
  /** False for a dialog that only its buttons may close, e.g. a confirmation. */
  fermerSurFond?: boolean;
  children: ReactNode;
}

/**
 * The frame shared by every dialog of the screens: a press on the backdrop closes it (unless
 * `fermerSurFond` is false), a press inside the panel does not.
 */
export function Dialogue({ eyebrow, titre, classe, role = 'dialog', fermer, fermerSurFond = true, children }: Props) {
  return (
    <div className="modalBackdrop" onMouseDown={fermerSurFond ? fermer : undefined}>
      <section
        className={classe ? `modal ${classe}` : 'modal'}
        role={role}
        aria-modal="true"
        aria-label={titre}
        onMouseDown={(event) => event.stopPropagation()}
      >
        <div className="modalHeader">
          <div>
            <span className="eyebrow">{eyebrow}</span>
            <h2>{titre}</h2>
          </div>
          <button type="button" onClick={fermer} aria-label="Fermer">
            ×
          </button>
        </div>
        {children}
      </section>
    </div>
  );
}
