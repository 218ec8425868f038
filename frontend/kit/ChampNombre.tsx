import { useLayoutEffect, useRef, useState, type InputHTMLAttributes } from 'react';
import { nombreSouple } from '../data/nombres';
import { verifierNombre } from './validation';

type Props = Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'type' | 'value' | 'onChange' | 'min' | 'max' | 'step' | 'inputMode'
> & {
  valeur: number;
  /** The typed text as a number: an emptied field gives 0, a text that is no number NaN. */
  changer(valeur: number): void;
  min?: number;
  max?: number;
  /** From `min` (from 0 without one); "any" allows every value. */
  step?: number | 'any';
  /** 0 is shown as an empty field (which reads as 0 again) rather than "0". */
  videPourZero?: boolean;
};

const lire = (texte: string) => nombreSouple(texte, { videVautZero: true }) ?? Number.NaN;

/** A number as a French user writes it: a decimal comma. */
const ecrire = (valeur: number, videPourZero = false) =>
  Number.isFinite(valeur) && !(videPourZero && valeur === 0) ? String(valeur).replace('.', ',') : '';

/**
 * A number field that reads what a French user types: "2,5" as well as "2.5", blanks between
 * digits dropped. It is a text field (the web view's number field refuses a decimal comma) that
 * keeps the numeric keyboard and judges its own bounds and step, so that a form refuses it, in
 * French, as it would refuse a number field. It keeps the text as typed: bound straight to a
 * number, an emptied field would jump back to "0" under the cursor and "5" typed after it would
 * read "05".
 */
export function ChampNombre({ valeur, changer, min, max, step, videPourZero, ...attributs }: Props) {
  const [texte, setTexte] = useState(() => ecrire(valeur, videPourZero));
  const champ = useRef<HTMLInputElement>(null);
  const affiche = Object.is(lire(texte), valeur) ? texte : ecrire(valeur, videPourZero);
  const verifie = verifierNombre(affiche, { min, max, step });
  // The field's own message, empty while the number keeps its constraints.
  const refus = verifie.ok ? '' : verifie.error;

  useLayoutEffect(() => {
    champ.current?.setCustomValidity(refus);
  }, [refus]);

  const decimales = step === 'any' || step === undefined || !Number.isInteger(step) || !Number.isInteger(min ?? 0);
  return (
    <input
      {...attributs}
      ref={champ}
      type="text"
      inputMode={decimales ? 'decimal' : 'numeric'}
      autoComplete="off"
      value={affiche}
      onChange={(event) => {
        setTexte(event.target.value);
        changer(lire(event.target.value));
      }}
    />
  );
}
