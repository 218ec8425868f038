import type { ReactNode } from 'react';

interface Props {
  /** The harvest and stock screens draw their header in a plain "div". */
  balise?: 'header' | 'div';
  eyebrow?: string;
  titre: string;
  phrase: string;
  /** The add button's label, shown after "+ "; without `ajouter` the header has no button. */
  ajout?: string;
  ajouter?: () => void;
  /** A side label where the add button would stand. */
  etiquette?: string;
  /** False for a button that adds nothing: its label is shown alone. */
  plus?: boolean;
  /** Further header buttons, drawn before the add button. */
  actions?: ReactNode;
}

/** The head of a register screen: its name, one sentence, and the button that adds a record. */
export function EnTeteModule({
  balise: Balise = 'header',
  eyebrow,
  titre,
  phrase,
  ajout,
  ajouter,
  etiquette,
  plus = true,
  actions,
}: Props) {
  const boutonAjout = ajouter && (
    <button type="button" onClick={ajouter}>
      {plus ? `+ ${ajout ?? ''}` : ajout}
    </button>
  );
  return (
    <Balise className="moduleHeader">
      <div>
        {eyebrow !== undefined && <span className="eyebrow">{eyebrow}</span>}
        <h1>{titre}</h1>
        <p>{phrase}</p>
      </div>
      {etiquette !== undefined && <span className="moduleTag">{etiquette}</span>}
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
