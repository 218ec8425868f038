import { useCallback, useEffect, useRef, useState } from 'react';

const DUREE_MESSAGE_MS = 2200;

export interface Toast {
  /** The text shown, '' when nothing is. */
  messageToast: string;
  /** The text is a refusal or a failure: shown without the success mark, in the failure style. */
  echec: boolean;
  /** A success: shown as "✓ " and the text. */
  afficherMessage(texte: string): void;
  /** A refusal or a failure. */
  afficherErreur(texte: string): void;
}

/**
 * The root view's toast. Each message clears whatever is shown when its own time is up, even a
 * later message; timers still pending when the view goes are cancelled. With `dureeMs` null a
 * message stays until the next one.
 */
export function useToast(dureeMs: number | null = DUREE_MESSAGE_MS): Toast {
  const [message, setMessage] = useState({ texte: '', echec: false });
  const minuteries = useRef(new Set<ReturnType<typeof setTimeout>>());

  const afficher = useCallback(
    (texte: string, echec: boolean) => {
      setMessage({ texte, echec });
      if (dureeMs === null) return;
      const minuterie = setTimeout(() => {
        minuteries.current.delete(minuterie);
        setMessage({ texte: '', echec: false });
      }, dureeMs);
      minuteries.current.add(minuterie);
    },
    [dureeMs],
  );
  const afficherMessage = useCallback((texte: string) => afficher(texte, false), [afficher]);
  const afficherErreur = useCallback((texte: string) => afficher(texte, true), [afficher]);

  useEffect(() => {
    const enCours = minuteries.current;
    return () => {
      for (const minuterie of enCours) clearTimeout(minuterie);
      enCours.clear();
    };
  }, []);

  return { messageToast: message.texte, echec: message.echec, afficherMessage, afficherErreur };
}

/** The toast itself: a success carries the mark "✓ ", a failure never does. */
export function BulleToast({ toast }: { toast: Toast }) {
  if (toast.messageToast === '') return null;
  return (
    <div className={toast.echec ? 'toast toastEchec' : 'toast'} role="status">
      {toast.echec ? toast.messageToast : `✓ ${toast.messageToast}`}
    </div>
  );
}
