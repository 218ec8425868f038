import type { ReactNode } from 'react';
import { Dialogue } from './Dialogue';

interface Props {
  eyebrow?: string;
  titre: string;
  fermer: () => void;
  confirmer: () => void;
  /** The sentence that names the record. */
  children: ReactNode;
}

/** The question asked before a record is deleted; a press on the backdrop cancels it. */
export function ConfirmationSuppression({ eyebrow = 'CONFIRMATION', titre, fermer, confirmer, children }: Props) {
  return (
    <Dialogue eyebrow={eyebrow} titre={titre} classe="confirmModal" role="alertdialog" fermer={fermer}>
      <p>{children}</p>
      <div className="modalActions">
        <button type="button" className="secondary" onClick={fermer}>
          Annuler
        </button>
        <button type="button" className="danger solidDanger" onClick={confirmer}>
          Supprimer définitivement
        </button>
      </div>
    </Dialogue>
  );
}
