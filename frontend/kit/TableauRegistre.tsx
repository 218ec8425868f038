import type { ReactElement, ReactNode } from 'react';

interface Props {
  /** Panel classes after "panel". */
  classe: string;
  /** Extra classes after "tableWrap". */
  classeTableau?: string;
  colonnes: readonly string[];
  /** Drawn in the panel instead of the table, when no row is left to draw. */
  vide?: ReactElement | false;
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
export function TableauRegistre({ classe, classeTableau, colonnes, vide, children }: Props) {
  return (
    <div className={`panel ${classe}`}>
      {vide || (
        <Tableau classe={classeTableau ? `tableWrap ${classeTableau}` : 'tableWrap'} colonnes={colonnes}>
          {children}
        </Tableau>
      )}
    </div>
  );
}
