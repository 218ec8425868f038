import type { ReactNode } from 'react';

/** One field of the staff screen's cards: its label above the control and, if any, a help line below it. */
export function ChampFormulaire({ libelle, aide, children }: { libelle: string; aide?: string; children: ReactNode }) {
  const champ = (
    <label>
      {libelle}
      {children}
    </label>
  );
  if (aide === undefined) return champ;
  return (
    <div className="formField">
      {champ}
      <small>{aide}</small>
    </div>
  );
}
