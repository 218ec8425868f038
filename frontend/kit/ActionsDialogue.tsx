// A dialog's buttons are the form buttons drawn in a dialog's row; the screens that import them from
// here keep doing so.
export { ActionsDialogue } from './ActionsFormulaire';
