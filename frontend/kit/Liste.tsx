import type { SelectHTMLAttributes } from 'react';
import { enTexte } from '../data/vue';

/** A choice: a text that is its own value, or a value shown under a label (a record's id under its name). */
export type Choix = string | { valeur: string; libelle: string };

type Props = Omit<SelectHTMLAttributes<HTMLSelectElement>, 'value' | 'onChange'> & {
  /** The field as it stands: a record written by other means may hold anything there. */
  valeur: unknown;
  valeurs: readonly Choix[];
  changer: (valeur: string) => void;
  /** The label of a first choice whose value is the empty text ("Sélectionner…", "Aucune liaison"). */
  aucun?: string;
};

const valeurDe = (choix: Choix) => (typeof choix === 'string' ? choix : choix.valeur);
const libelleDe = (choix: Choix) => (typeof choix === 'string' ? choix : choix.libelle);

/**
 * The one select of the screens: a list of the values a field may take. A record written by other
 * means may hold another value: it is offered first, as stored (a number written out, an object
 * as its JSON text, nothing for null), so that the list shows what the record holds and an edit
 * that does not touch the field keeps it.
 */
export function Liste({ valeur, valeurs, changer, aucun, ...attributs }: Props) {
  const montree = enTexte(valeur);
  const choix: Choix[] = aucun === undefined ? [...valeurs] : [{ valeur: '', libelle: aucun }, ...valeurs];
  const options = choix.some((c) => valeurDe(c) === montree) ? choix : [montree, ...choix];
  return (
    <select {...attributs} value={montree} onChange={(e) => changer(e.target.value)}>
      {options.map((option, rang) => (
        // Stored records may share an id: the position keys the option, never its value.
        <option key={rang} value={valeurDe(option)}>
          {libelleDe(option)}
        </option>
      ))}
    </select>
  );
}
