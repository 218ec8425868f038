// The question asked before a crop is deleted: only its buttons answer it, a press on the
// backdrop does not cancel it.
import type { CultureEnregistree } from '../data/types';
import { Dialogue } from '../kit/Dialogue';

interface Props {
  culture: CultureEnregistree;
  fermer(): void;
  supprimer(): void;
}

export function ConfirmationCulture({ culture, fermer, supprimer }: Props) {
  return (
    <Dialogue
      classe="confirmModal"
      eyebrow="CONFIRMATION"
      titre={`Supprimer ${culture.code} ?`}
      role="alertdialog"
      fermer={fermer}
      fermerSurFond={false}
    >
      <p>
        La culture <strong>{culture.culture}</strong> sera supprimée de cet ordinateur.
      </p>
      <div className="modalActions">
        <button type="button" className="secondary" onClick={fermer}>
          Annuler
        </button>
        <button type="button" className="solidDanger" onClick={supprimer}>
          Supprimer
        </button>
      </div>
    </Dialogue>
  );
}
