import type { ReactNode } from 'react';

interface Props {
  /** The harvest and stock screens draw their header in a plain "div". */
  balise?: 'header' | 'div';
  eyebrow: string;
  titre: string;
  phrase: string;
  /** The add button's label, shown after "+ ". */
  ajout: string;
  ajouter: () => void;
  /** Further header buttons, drawn before the add button. */
  actions?: ReactNode;
}

/** The head of a register screen: its name, one sentence, and the button that adds a record. */
export function EnTeteModule({ balise: Balise = 'header', eyebrow, titre, phrase, ajout, ajouter, actions }: Props) {
  const boutonAjout = (
    <button type="button" onClick={ajouter}>
      {`+ ${ajout}`}
    </button>
  );
  return (
    <Balise className="moduleHeader">
      <div>
        <span className="eyebrow">{eyebrow}</span>
        <h1>{titre}</h1>
        <p>{phrase}</p>
      </div>
      {actions ? (
        <div className="headerActions">
          {actions}
          {boutonAjout}
        </div>
      ) : (
        boutonAjout
      )}
    </Balise>
  );
}
