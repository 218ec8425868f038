/** The options of a choice among fixed texts, each its own value. */
export function Options({ valeurs }: { valeurs: readonly string[] }) {
  return valeurs.map((valeur) => (
    <option key={valeur} value={valeur}>
      {valeur}
    </option>
  ));
}
