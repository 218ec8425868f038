import type { Localite } from './vue.rules';

interface Props {
  recherche: string;
  rechercher: (texte: string) => void;
  afficherNoms: boolean;
  setAfficherNoms: (afficher: boolean) => void;
  localites: number;
  resultats: readonly Localite[];
  choisirLocalite: (localite: Localite) => void;
}

/** The locality search, the switch of the names on the map, and the localities found. */
export function RechercheLocalites({ recherche, rechercher, afficherNoms, setAfficherNoms, ...props }: Props) {
  return (
    <>
      <div className="sigRangee">
        <label className="sigRecherche">
          Rechercher une localité
          <input
            type="search"
            aria-label="Rechercher un village ou une localité"
            placeholder="Nom du village..."
            value={recherche}
            onChange={(e) => rechercher(e.currentTarget.value)}
          />
        </label>
        <label>
          <input type="checkbox" checked={afficherNoms} onChange={(e) => setAfficherNoms(e.currentTarget.checked)} />{' '}
          Afficher les noms sur la carte
        </label>
        <span>{`${props.localites} localités nommées dans le fond importé`}</span>
      </div>

      {recherche.trim() !== '' && (
        <div className="sigResultats">
          {props.resultats.length === 0
            ? 'Aucune localité correspondante dans le fond importé.'
            : props.resultats.map((localite) => (
                <button
                  key={localite.id}
                  type="button"
                  className="secondary"
                  onClick={() => props.choisirLocalite(localite)}
                >
                  {`${localite.name} · ${localite.kind}`}
                </button>
              ))}
        </div>
      )}
    </>
  );
}
