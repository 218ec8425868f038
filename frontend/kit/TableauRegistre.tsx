import { useLayoutEffect, useRef, useState, type ReactElement, type ReactNode, type RefObject } from 'react';

interface Props {
  /** Panel classes after "panel". */
  classe: string;
  /** Extra classes after "tableWrap". */
  classeTableau?: string;
  /** The block's heading, drawn in the panel above the table or its empty state. */
  entete?: ReactNode;
  colonnes: readonly string[];
  /** Drawn when no row is left to draw. */
  vide?: ReactElement | false;
  /**
   * Where `vide` goes: instead of the table (the default), under the table's headings, or as the
   * table's one row across every column.
   */
  placeVide?: 'tableau' | 'sous' | 'ligne';
  /** The table's body. */
  children: ReactNode;
  /**
   * A table that scrolls with the page keeps a copy of its sideways scroll bar at the bottom of the
   * view, so that its right-hand columns are reached without going down to its last row.
   */
  barreEnBas?: boolean;
}

/**
 * A sideways scroll bar held at the bottom of the view while `boite` is on screen, moving with it
 * both ways; drawn only while the table is wider than its box.
 */
function BarreLaterale({ boite }: { boite: RefObject<HTMLDivElement | null> }) {
  const barre = useRef<HTMLDivElement>(null);
  const [largeur, setLargeur] = useState(0);

  useLayoutEffect(() => {
    const cadre = boite.current;
    const bande = barre.current;
    if (!cadre || !bande) return;
    // Only the width counts: a search that changes the rows (the height) sets the same state and
    // costs no render.
    const mesurer = () => setLargeur(cadre.scrollWidth > cadre.clientWidth + 1 ? cadre.scrollWidth : 0);
    const observateur = new ResizeObserver(mesurer);
    observateur.observe(cadre);
    const table = cadre.querySelector('table');
    if (table) observateur.observe(table);
    mesurer();
    const suivre = (source: HTMLElement, cible: HTMLElement) => () => {
      if (cible.scrollLeft !== source.scrollLeft) cible.scrollLeft = source.scrollLeft;
    };
    const depuisCadre = suivre(cadre, bande);
    const depuisBande = suivre(bande, cadre);
    cadre.addEventListener('scroll', depuisCadre, { passive: true });
    bande.addEventListener('scroll', depuisBande, { passive: true });
    return () => {
      observateur.disconnect();
      cadre.removeEventListener('scroll', depuisCadre);
      bande.removeEventListener('scroll', depuisBande);
    };
  }, [boite]);

  useLayoutEffect(() => {
    // Shown again after a narrower table: start where the table is.
    if (largeur && barre.current && boite.current) barre.current.scrollLeft = boite.current.scrollLeft;
  }, [largeur, boite]);

  return (
    <div ref={barre} className="barreLaterale" hidden={largeur === 0} aria-hidden="true">
      <div style={{ width: largeur }} />
    </div>
  );
}

/** A table with one heading a column, in a box that scrolls sideways in a narrow window. */
export function Tableau({
  classe,
  colonnes,
  children,
  barreEnBas = false,
}: {
  classe: string;
  colonnes: readonly string[];
  children: ReactNode;
  barreEnBas?: boolean;
}) {
  const boite = useRef<HTMLDivElement>(null);
  const tableau = (
    <div ref={boite} className={barreEnBas ? `${classe} avecBarreEnBas` : classe}>
      <table>
        <thead>
          <tr>
            {colonnes.map((colonne) => (
              <th key={colonne}>{colonne}</th>
            ))}
          </tr>
        </thead>
        {children}
      </table>
    </div>
  );
  if (!barreEnBas) return tableau;
  return (
    <>
      {tableau}
      <BarreLaterale boite={boite} />
    </>
  );
}

/** The panel of a register screen: its table with one heading a column, or its empty state. */
export function TableauRegistre({
  classe,
  classeTableau,
  entete,
  colonnes,
  vide,
  placeVide = 'tableau',
  children,
  barreEnBas,
}: Props) {
  const table = (
    <Tableau
      classe={classeTableau ? `tableWrap ${classeTableau}` : 'tableWrap'}
      colonnes={colonnes}
      barreEnBas={barreEnBas}
    >
      {vide && placeVide === 'ligne' ? (
        <tbody>
          <tr>
            <td className="emptyRow" colSpan={colonnes.length}>
              {vide}
            </td>
          </tr>
        </tbody>
      ) : (
        children
      )}
    </Tableau>
  );
  return (
    <div className={`panel ${classe}`}>
      {entete}
      {vide && placeVide === 'tableau' ? vide : table}
      {vide && placeVide === 'sous' && vide}
    </div>
  );
}
