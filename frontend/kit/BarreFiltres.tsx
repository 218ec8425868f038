import { Liste } from './Liste';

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
        <Liste
          aria-label={statut.libelle ?? 'Statut'}
          valeur={statut.valeur}
          valeurs={statut.options.map((option, rang) => ({
            valeur: option,
            libelle: rang === 0 && statut.libelleTous !== undefined ? statut.libelleTous : option,
          }))}
          changer={statut.changer}
        />
      )}
      {!sansReinitialiser && (
        <button type="button" className={classeReinitialiser} onClick={reinitialiser}>
          Réinitialiser
        </button>
      )}
    </div>
  );
}
