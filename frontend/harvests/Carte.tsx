/** One figure of a screen's indicator cards: a label, the value, a note. */
export function Carte({ label, valeur, note }: { label: string; valeur: string; note: string }) {
  return (
    <article className="statCard">
      <span>{label}</span>
      <strong>{valeur}</strong>
      <small>{note}</small>
    </article>
  );
}
