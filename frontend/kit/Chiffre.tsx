/** One figure card of a register screen: caption, value, note. */
export function Chiffre({ label, valeur, note }: { label: string; valeur: string | number; note: string }) {
  return (
    <article>
      <span>{label}</span>
      <strong>{valeur}</strong>
      <small>{note}</small>
    </article>
  );
}
