import type { ChangeEvent } from 'react';
import { CLE_PRINCIPAL } from './fonds.store';
import type { FondsCartographiques } from './useFondsCartographiques';

interface Props {
  fonds: FondsCartographiques;
  /** Frames the packs afresh once the active pack changes. */
  recadrer: () => void;
}

/** The import of a pack, the chooser of the active pack, its removal and its status. */
export function RangeePacks({ fonds, recadrer }: Props) {
  const { packs, activeId, features, name } = fonds;
  const actifListe = packs.some((pack) => pack.id === activeId);

  function choisirPack(event: ChangeEvent<HTMLSelectElement>) {
    void fonds.selectPack(event.currentTarget.value);
    recadrer();
  }

  function retirerPack() {
    const accord = window.confirm(
      'Retirer uniquement ce pack cartographique ? Les parcelles et leurs contours ne seront pas supprimés.',
    );
    if (!accord) return;
    void fonds.clear();
    recadrer();
  }

  async function ajouterPack(event: ChangeEvent<HTMLInputElement>) {
    const champ = event.currentTarget;
    const fichier = champ.files?.[0];
    if (!fichier) return;
    await fonds.importFile(fichier);
    champ.value = '';
  }

  return (
    <div className="sigRangee">
      <label className="sigFichier">
        Ajouter un pack GeoJSON local
        <input
          type="file"
          accept=".geojson,.json,application/geo+json,application/json"
          onChange={(e) => void ajouterPack(e)}
        />
      </label>
      {packs.length > 0 && (
        <label>
          Pack actif{' '}
          <select aria-label="Choisir un pack cartographique" value={actifListe ? activeId : ''} onChange={choisirPack}>
            {!actifListe && <option value="" disabled />}
            {packs.map((pack) => (
              <option key={pack.id} value={pack.id}>
                {pack.id === CLE_PRINCIPAL ? `${pack.name} (historique protégé)` : pack.name}
              </option>
            ))}
          </select>
        </label>
      )}
      {features.length > 0 && activeId !== CLE_PRINCIPAL && (
        <button type="button" className="secondary" onClick={retirerPack}>
          Retirer ce pack
        </button>
      )}
      <span className="sigStatutPack">
        {features.length > 0
          ? `${features.length} objets cartographiques chargés · ${name}`
          : 'Aucun fond cartographique installé'}
      </span>
    </div>
  );
}
