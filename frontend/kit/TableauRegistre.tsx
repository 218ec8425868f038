import type { ReactElement, ReactNode } from 'react';

interface Props {
  /** Panel classes after "panel". */
  classe: string;
  /** Extra classes after "tableWrap". */
  classeTableau?: string;
  colonnes: readonly string[];
  /** Drawn at the top of the panel, above the table or its empty state. */
  entete?: ReactNode;
  /** Drawn in the panel instead of the table, when no row is left to draw. */
  vide?: ReactElement | false;
  /** The table's body. */
  children: ReactNode;
}

/** The panel of a register screen: its table with one heading a column, or its empty state. */
export function TableauRegistre({ classe, classeTableau, colonnes, entete, vide, children }: Props) {
  return (
    <div className={`panel ${classe}`}>
      {entete}
      {vide || (
        <div className={classeTableau ? `tableWrap ${classeTableau}` : 'tableWrap'}>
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
      )}
    </div>
  );
}
