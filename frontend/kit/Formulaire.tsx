import { useEffect, useId, useLayoutEffect, useReducer, useRef, useState, type FormHTMLAttributes } from 'react';
import { messageDeRefus } from './validation';

type Champ = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

interface Refus {
  champ: Champ;
  message: string;
}

const estChamp = (element: Element): element is Champ =>
  element instanceof HTMLInputElement || element instanceof HTMLSelectElement || element instanceof HTMLTextAreaElement;

/** The first field of the form, in form order, that fails its constraints. */
function premierRefuse(formulaire: HTMLFormElement): Champ | null {
  for (const element of Array.from(formulaire.elements)) {
    if (estChamp(element) && element.willValidate && !element.validity.valid) return element;
  }
  return null;
}

/**
 * A form whose refused field says why, in French, just under the field. The web view's own
 * validation still decides, in form order and before the submit handler runs; but the desktop
 * engine shows no message at all (the focus only moves) and Chromium's is in the engine's own
 * words: both are cancelled, and the first refused field gets the focus and its message here. The
 * message follows what the user then types in that field and goes once the field is valid.
 *
 * The message lies over the form rather than in the field's label, so that it changes neither
 * the field's name nor the layout of the fields.
 */
export function Formulaire({ children, onChange, style, ...attributs }: FormHTMLAttributes<HTMLFormElement>) {
  const formulaire = useRef<HTMLFormElement>(null);
  const bulle = useRef<HTMLSpanElement>(null);
  const id = useId();
  const [refus, setRefus] = useState<Refus | null>(null);
  const [, rafraichir] = useReducer((n: number) => n + 1, 0);

  useEffect(() => {
    const element = formulaire.current;
    if (!element) return;
    // "invalid" does not bubble: only a listener of the capture phase hears it from the form.
    const refuser = (event: Event) => {
      event.preventDefault();
      const champ = premierRefuse(element);
      if (!champ || event.target !== champ) return;
      setRefus({ champ, message: messageDeRefus(champ) });
      champ.focus();
    };
    element.addEventListener('invalid', refuser, true);
    window.addEventListener('resize', rafraichir);
    return () => {
      element.removeEventListener('invalid', refuser, true);
      window.removeEventListener('resize', rafraichir);
    };
  }, []);

  // The field's marks follow the refused field, not each new text of its message.
  const champRefuse = refus?.champ;
  useEffect(() => {
    if (!champRefuse) return;
    champRefuse.setAttribute('aria-invalid', 'true');
    champRefuse.setAttribute('aria-describedby', id);
    return () => {
      champRefuse.removeAttribute('aria-invalid');
      champRefuse.removeAttribute('aria-describedby');
    };
  }, [champRefuse, id]);

  // After every render, keystrokes included (`rafraichir`), once the fields have applied their
  // own constraints to the new text: a field made valid by a record loaded into the form too.
  // What it reads is the fields' validity in the page, which no list of dependencies can name;
  // it sets the refusal only when the page disagrees with it, so the render that follows finds
  // them agreeing and sets nothing.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- must run after every render, see above
  useLayoutEffect(() => {
    if (!refus) return;
    const { champ } = refus;
    if (!champ.isConnected || champ.validity.valid) return setRefus(null);
    const message = messageDeRefus(champ);
    if (message !== refus.message) return setRefus({ champ, message });
    const cadre = formulaire.current?.getBoundingClientRect();
    const place = champ.getBoundingClientRect();
    if (!cadre || !bulle.current) return;
    bulle.current.style.top = `${place.bottom - cadre.top + 6}px`;
    bulle.current.style.left = `${place.left - cadre.left}px`;
    bulle.current.style.maxWidth = `${Math.max(place.width, 240)}px`;
  });

  return (
    <form
      {...attributs}
      ref={formulaire}
      style={{ ...style, position: 'relative' }}
      onChange={(event) => {
        rafraichir();
        onChange?.(event);
      }}
    >
      {children}
      {refus && (
        <span ref={bulle} id={id} className="refusChamp" role="alert">
          {refus.message}
        </span>
      )}
    </form>
  );
}
