import { useId, type ReactNode } from 'react';
import { Dialogue } from './Dialogue';

interface Props {
  eyebrow?: string;
  titre: string;
  fermer: () => void;
  confirmer: () => void;
  /** The confirming button's label. */
  libelleConfirmer?: string;
  /** Drawn as a panel in the page, where it is placed, rather than as a dialog over the window. */
  enPlace?: boolean;
  /** The sentence that names the record. */
  children: ReactNode;
}

/** The question asked before a record is deleted; a press on the backdrop cancels it. */
export function ConfirmationSuppression({
  eyebrow = 'CONFIRMATION',
  titre,
  fermer,
  confirmer,
  libelleConfirmer = 'Supprimer définitivement',
  enPlace = false,
  children,
}: Props) {
  const idTitre = useId();
  const contenu = (
    <>
      <p>{children}</p>
      <div className="modalActions">
        <button type="button" className="secondary" onClick={fermer}>
          Annuler
        </button>
        <button type="button" className="danger solidDanger" onClick={confirmer}>
          {libelleConfirmer}
        </button>
      </div>
    </>
  );
  if (enPlace) {
    return (
      <section className="panel confirmPanel" role="alertdialog" aria-modal="true" aria-labelledby={idTitre}>
        <h2 id={idTitre}>{titre}</h2>
        {contenu}
      </section>
    );
  }
  return (
    <Dialogue eyebrow={eyebrow} titre={titre} classe="confirmModal" role="alertdialog" fermer={fermer}>
      {contenu}
    </Dialogue>
  );
}
