import type { ReactElement, ReactNode } from 'react';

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
}

/** A table with one heading a column, in a box that scrolls sideways in a narrow window. */
export function Tableau({
  classe,
  colonnes,
  children,
}: {
  classe: string;
  colonnes: readonly string[];
  children: ReactNode;
}) {
  return (
    <div className={classe}>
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
}: Props) {
  const table = (
    <Tableau classe={classeTableau ? `tableWrap ${classeTableau}` : 'tableWrap'} colonnes={colonnes}>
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
