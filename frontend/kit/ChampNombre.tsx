import { useState, type InputHTMLAttributes } from 'react';

type Props = Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'value' | 'onChange'> & {
  valeur: number;
  /** The typed text as a number; an emptied field gives 0. */
  changer(valeur: number): void;
};

/**
 * A number field that keeps what the user types: bound straight to a number, an emptied field
 * would jump back to "0" under the cursor and "5" typed after it would read "05".
 */
export function ChampNombre({ valeur, changer, ...attributs }: Props) {
  const [texte, setTexte] = useState(() => String(valeur));
  const affiche = (texte === '' ? 0 : Number(texte)) === valeur ? texte : String(valeur);
  return (
    <input
      {...attributs}
      type="number"
      value={affiche}
      onChange={(event) => {
        setTexte(event.target.value);
        changer(event.target.value === '' ? 0 : Number(event.target.value));
      }}
    />
  );
}
