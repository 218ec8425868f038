interface Props {
  /** The harvest and stock screens draw their header in a plain "div". */
  balise?: 'header' | 'div';
  eyebrow: string;
  titre: string;
  phrase: string;
  /** The add button's label, shown after "+ ". */
  ajout: string;
  ajouter: () => void;
  /** False for a button that adds nothing: its label is shown alone. */
  plus?: boolean;
}

/** The head of a register screen: its name, one sentence, and the button that adds a record. */
export function EnTeteModule({
  balise: Balise = 'header',
  eyebrow,
  titre,
  phrase,
  ajout,
  ajouter,
  plus = true,
}: Props) {
  return (
    <Balise className="moduleHeader">
      <div>
        <span className="eyebrow">{eyebrow}</span>
        <h1>{titre}</h1>
        <p>{phrase}</p>
      </div>
      <button type="button" onClick={ajouter}>
        {plus ? `+ ${ajout}` : ajout}
      </button>
    </Balise>
  );
}
