interface Props {
  label: string;
  valeur: string | number;
  note?: string;
  /** A class for the card's tint. */
  ton?: string;
  /** A sign drawn in the card's corner. */
  icone?: string;
  /** The caption's colour, for a figure that stands for a level (a priority). */
  couleur?: string;
}

/** One figure card: caption, value, note; the caption is the card's accessible name. */
export function Chiffre({ label, valeur, note, ton, icone, couleur }: Props) {
  return (
    <article className={ton} aria-label={label}>
      <span style={couleur ? { color: couleur } : undefined}>{label}</span>
      <strong>{valeur}</strong>
      {note !== undefined && <small>{note}</small>}
      {icone && <i aria-hidden="true">{icone}</i>}
    </article>
  );
}
