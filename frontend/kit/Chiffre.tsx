/** One figure card of a register screen: caption, value, note; `ton` adds a class for its tint. */
export function Chiffre({
  label,
  valeur,
  note,
  ton,
}: {
  label: string;
  valeur: string | number;
  note?: string;
  ton?: string;
}) {
  return (
    <article className={ton}>
      <span>{label}</span>
      <strong>{valeur}</strong>
      {note !== undefined && <small>{note}</small>}
    </article>
  );
}
