interface Props {
  /** The save button's label for a new record; during an edition it reads "Enregistrer les modifications". */
  nouveau: string;
  enEdition: boolean;
  /** Ends the edition; its button is shown only during one. */
  annuler: () => void;
  libelleAnnuler?: string;
  /** For a group of fields that is not a submitted form: the save button's action. */
  enregistrer?: () => void;
}

/** The buttons under a register screen's form: save, and cancel while a record is being edited. */
export function ActionsFormulaire({
  nouveau,
  enEdition,
  annuler,
  libelleAnnuler = 'Annuler la modification',
  enregistrer,
}: Props) {
  return (
    <div className="formActions full">
      <button type={enregistrer ? 'button' : 'submit'} onClick={enregistrer}>
        {enEdition ? 'Enregistrer les modifications' : nouveau}
      </button>
      {enEdition && (
        <button type="button" className="secondary" onClick={annuler}>
          {libelleAnnuler}
        </button>
      )}
    </div>
  );
}
