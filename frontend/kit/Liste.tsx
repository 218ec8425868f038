import type { SelectHTMLAttributes } from 'react';

type Props = Omit<SelectHTMLAttributes<HTMLSelectElement>, 'value' | 'onChange'> & {
  valeur: string;
  valeurs: readonly string[];
  changer: (valeur: string) => void;
};

/**
 * A list of the values a field may take. A record written by other means may hold another value:
 * it is offered first, as stored, so that the list shows what the record holds and an edit that
 * does not touch the field keeps it.
 */
export function Liste({ valeur, valeurs, changer, ...attributs }: Props) {
  const options = valeurs.includes(valeur) ? valeurs : [valeur, ...valeurs];
  return (
    <select {...attributs} value={valeur} onChange={(e) => changer(e.target.value)}>
      {options.map((option) => (
        <option key={option} value={option}>
          {option}
        </option>
      ))}
    </select>
  );
}
