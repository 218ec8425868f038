interface Props {
  /** Closes the dialog without saving. */
  annuler: () => void;
  /** The submit button's label. */
  valider: string;
  /** Greys the submit button out, e.g. while there is nothing to attach the record to. */
  desactive?: boolean;
}

/** The buttons that end a dialog's form: "Annuler", then the form's submit button. */
export function ActionsDialogue({ annuler, valider, desactive = false }: Props) {
  return (
    <div className="modalActions full">
      <button type="button" className="secondary" onClick={annuler}>
        Annuler
      </button>
      <button type="submit" disabled={desactive}>
        {valider}
      </button>
    </div>
  );
}
