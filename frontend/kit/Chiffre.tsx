interface Props {
  label: string;
  valeur: string | number;
  note?: string;
  /** A sign drawn in the card's corner. */
  icone?: string;
  /** The caption's colour, for a figure that stands for a level (a priority). */
  couleur?: string;
}

/** One figure card: caption, value, note; the caption is the card's accessible name. */
export function Chiffre({ label, valeur, note, icone, couleur }: Props) {
  return (
    <article aria-label={label}>
      <span style={couleur ? { color: couleur } : undefined}>{label}</span>
      <strong>{valeur}</strong>
      {note !== undefined && <small>{note}</small>}
      {icone && <i aria-hidden="true">{icone}</i>}
    </article>
  );
}
