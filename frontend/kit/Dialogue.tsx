import type { ReactNode } from 'react';

interface Props {
  eyebrow: string;
  titre: string;
  /** Extra panel classes after "modal", e.g. "producerModal" or "confirmModal". */
  classe?: string;
  role?: 'dialog' | 'alertdialog';
  fermer: () => void;
  children: ReactNode;
}

/**
 * The frame shared by every dialog of the root view: a press on the backdrop closes it, a press
 * inside the panel does not.
 */
export function Dialogue({ eyebrow, titre, classe, role = 'dialog', fermer, children }: Props) {
  return (
    <div className="modalBackdrop" onMouseDown={fermer}>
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
