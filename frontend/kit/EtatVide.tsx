export interface ContenuEtatVide {
  titre: string;
  ligne: string;
  action?: { libelle: string; lancer: () => void };
}

/** What a register's table panel shows instead of the table when no row is left to draw. */
export function EtatVide({ signe, titre, ligne, action }: ContenuEtatVide & { signe: string }) {
  return (
    <div className="emptyState">
      <span>{signe}</span>
      <h3>{titre}</h3>
      <p>{ligne}</p>
      {action && (
        <button type="button" onClick={action.lancer}>
          {action.libelle}
        </button>
      )}
    </div>
  );
}
