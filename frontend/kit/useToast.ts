import { useCallback, useEffect, useRef, useState } from 'react';

const DUREE_MESSAGE_MS = 2200;

/**
 * The root view's toast. Each message clears whatever is shown when its own time is up, even a
 * later message; timers still pending when the view goes are cancelled.
 */
export function useToast(): { messageToast: string; afficherMessage(texte: string): void } {
  const [messageToast, setMessageToast] = useState('');
  const minuteries = useRef(new Set<ReturnType<typeof setTimeout>>());

  const afficherMessage = useCallback((texte: string) => {
    setMessageToast(texte);
    const minuterie = setTimeout(() => {
      minuteries.current.delete(minuterie);
      setMessageToast('');
    }, DUREE_MESSAGE_MS);
    minuteries.current.add(minuterie);
  }, []);

  useEffect(() => {
    const enCours = minuteries.current;
    return () => {
      for (const minuterie of enCours) clearTimeout(minuterie);
      enCours.clear();
    };
  }, []);

  return { messageToast, afficherMessage };
}
