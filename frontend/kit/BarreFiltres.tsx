interface FiltreStatut {
  valeur: string;
  /** The first option shows every record: "Réinitialiser" comes back to it. */
  options: readonly string[];
  changer: (valeur: string) => void;
  /** The list's accessible name ("Statut" when left out). */
  libelle?: string;
  /** The text shown for the first option, whose value stays the first of `options`. */
  libelleTous?: string;
}

interface Props {
  /** The search field's accessible name. */
  libelle: string;
  indication: string;
  recherche: string;
  chercher: (texte: string) => void;
  statut?: FiltreStatut;
  /** Extra bar classes after "filtersBar". */
  classe?: string;
  classeReinitialiser?: string;
  /** Without the reset button. */
  sansReinitialiser?: boolean;
}

/** The search field of a register screen, its status filter if it has one, and the reset button. */
export function BarreFiltres({
  libelle,
  indication,
  recherche,
  chercher,
  statut,
  classe,
  classeReinitialiser = 'secondary',
  sansReinitialiser = false,
}: Props) {
  function reinitialiser() {
    chercher('');
    statut?.changer(statut.options[0] ?? '');
  }
  return (
    <div className={classe ? `filtersBar ${classe}` : 'filtersBar'}>
      <input
        type="search"
        aria-label={libelle}
        placeholder={indication}
        value={recherche}
        onChange={(event) => chercher(event.target.value)}
      />
      {statut && (
        <select
          aria-label={statut.libelle ?? 'Statut'}
          value={statut.valeur}
          onChange={(event) => statut.changer(event.target.value)}
        >
          {statut.options.map((option, rang) => (
            <option key={option} value={option}>
              {rang === 0 && statut.libelleTous !== undefined ? statut.libelleTous : option}
            </option>
          ))}
        </select>
      )}
      {!sansReinitialiser && (
        <button type="button" className={classeReinitialiser} onClick={reinitialiser}>
          Réinitialiser
        </button>
      )}
    </div>
  );
}
