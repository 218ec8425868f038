import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';

/** Up to this many rows a table is drawn whole. */
const SEUIL = 200;
/** Rows drawn beyond each edge of the visible part. */
const MARGE = 20;
const HAUTEUR_ESTIMEE = 60;

export interface FenetreLignes {
  debut: number;
  fin: number;
  /** Heights of the empty rows that stand for the rows not drawn, above and below. */
  avant: number;
  apres: number;
}

/**
 * Which rows of a long table body to draw: those on screen and a margin around them, the others
 * stood in for by two empty rows of their height. A register of thousands of records then costs a
 * keystroke in its search a few dozen rows, not the whole table, while it still scrolls as one.
 * Works whichever ancestor scrolls, since it reads where the body lies on screen.
 */
export function useFenetreLignes(nombre: number, corps: RefObject<HTMLTableSectionElement | null>): FenetreLignes {
  const hauteurLigne = useRef(HAUTEUR_ESTIMEE);
  const hauteurMesuree = useRef(false);
  const [plage, setPlage] = useState({ debut: 0, fin: Math.min(nombre, MARGE * 2) });

  const entiere = nombre <= SEUIL;
  const debut = entiere ? 0 : Math.min(plage.debut, nombre);
  const fin = entiere ? nombre : Math.min(Math.max(plage.fin, debut), nombre);
  const avant = debut * hauteurLigne.current;
  const apres = (nombre - fin) * hauteurLigne.current;

  const recalculer = useCallback(() => {
    const element = corps.current;
    if (!element || entiere) return;
    // Measured once: a height that followed the rows drawn would move the page under the reader
    // and could make the range chase itself.
    const lignes = element.querySelectorAll(':scope > tr:not([aria-hidden])');
    if (!hauteurMesuree.current && lignes.length > 1) {
      const haut = lignes[0].getBoundingClientRect().top;
      const bas = lignes[lignes.length - 1].getBoundingClientRect().bottom;
      const mesuree = (bas - haut) / lignes.length;
      if (mesuree > 0) {
        hauteurLigne.current = mesuree;
        hauteurMesuree.current = true;
      }
    }
    const h = hauteurLigne.current;
    const haut = element.getBoundingClientRect().top;
    const premierVisible = Math.max(0, Math.floor(-haut / h));
    const dernierVisible = Math.min(nombre, Math.ceil((window.innerHeight - haut) / h));
    // Redraw only once the visible rows come near an edge of what is drawn, so that the range
    // settles instead of following every small change of the measured height.
    const couvert =
      debut <= Math.max(0, premierVisible - MARGE / 4) && fin >= Math.min(nombre, dernierVisible + MARGE / 4);
    if (couvert) return;
    const suivant = {
      debut: Math.min(Math.max(0, premierVisible - MARGE), nombre),
      fin: Math.min(nombre, Math.max(dernierVisible + MARGE, premierVisible - MARGE)),
    };
    setPlage((courante) => (courante.debut === suivant.debut && courante.fin === suivant.fin ? courante : suivant));
  }, [corps, entiere, nombre, debut, fin]);

  useLayoutEffect(recalculer, [recalculer]);

  useEffect(() => {
    if (entiere) return;
    let image = 0;
    const planifier = () => {
      cancelAnimationFrame(image);
      image = requestAnimationFrame(recalculer);
    };
    document.addEventListener('scroll', planifier, { capture: true, passive: true });
    window.addEventListener('resize', planifier);
    return () => {
      cancelAnimationFrame(image);
      document.removeEventListener('scroll', planifier, { capture: true });
      window.removeEventListener('resize', planifier);
    };
  }, [entiere, recalculer]);

  return { debut, fin, avant, apres };
}

/** An empty row that holds the place of rows not drawn. */
export function LigneReservee({ hauteur, colonnes }: { hauteur: number; colonnes: number }) {
  if (hauteur <= 0) return null;
  return (
    <tr aria-hidden="true">
      <td colSpan={colonnes} style={{ height: hauteur, padding: 0, border: 0 }} />
    </tr>
  );
}
