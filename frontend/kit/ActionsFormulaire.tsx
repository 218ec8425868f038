interface Props {
  /** The save button's label. */
  valider: string;
  /** Closes the form without saving; no cancel button is drawn without it. */
  annuler?: () => void;
  libelleAnnuler?: string;
  /** A dialog's row: cancel first, then save. Under a register screen's form, save comes first. */
  dialogue?: boolean;
  /** Greys the save button out, e.g. while there is nothing to attach the record to. */
  desactive?: boolean;
  /** For a group of fields that is not a submitted form: the save button's action. */
  enregistrer?: () => void;
}

/** The buttons that end a form: the save button, and the cancel button when the form can be left. */
export function ActionsFormulaire({
  valider,
  annuler,
  libelleAnnuler = 'Annuler',
  dialogue = false,
  desactive = false,
  enregistrer,
}: Props) {
  const sauver = (
    <button type={enregistrer ? 'button' : 'submit'} onClick={enregistrer} disabled={desactive}>
      {valider}
    </button>
  );
  const abandonner = annuler && (
    <button type="button" className="secondary" onClick={annuler}>
      {libelleAnnuler}
    </button>
  );
  if (dialogue) {
    return (
      <div className="modalActions full">
        {abandonner}
        {sauver}
      </div>
    );
  }
  return (
    <div className="formActions full">
      {sauver}
      {abandonner}
    </div>
  );
}

/** A dialog's buttons: "Annuler", then the form's submit button. */
export function ActionsDialogue(props: { annuler: () => void; valider: string; desactive?: boolean }) {
  return <ActionsFormulaire dialogue {...props} />;
}
