import type { PackListe } from './fonds.store';
import { INTERRUPTEURS, type Interrupteurs } from './couches.rules';

interface Props {
  packs: readonly PackListe[];
  activeId: string;
  overlays: ReadonlyMap<string, unknown>;
  toggleOverlay: (cle: string, on: boolean) => void;
  interrupteurs: Interrupteurs;
  basculer: (nom: keyof Interrupteurs, allume: boolean) => void;
  superposes: number;
  regions: number;
  departements: number;
}

/** The overlays laid over the active pack and the seven layer switches. */
export function PanneauCouches({
  packs,
  activeId,
  overlays,
  toggleOverlay,
  interrupteurs,
  basculer,
  ...compte
}: Props) {
  return (
    <div className="sigCouches">
      <strong>Carte SIG 12 · Régions et départements</strong>
      <p>Cochez un pack pour le superposer au pack actif, sans supprimer ni remplacer les données enregistrées.</p>
      <div className="sigRangee">
        {packs
          .filter((pack) => pack.id !== activeId)
          .map((pack) => (
            <label key={pack.id}>
              <input
                type="checkbox"
                checked={overlays.has(pack.id)}
                onChange={(e) => toggleOverlay(pack.id, e.currentTarget.checked)}
              />
              {` ${pack.name}`}
            </label>
          ))}
      </div>
      <div className="sigRangee">
        {INTERRUPTEURS.map(([nom, libelle]) => (
          <label key={nom}>
            <input
              type="checkbox"
              checked={interrupteurs[nom]}
              onChange={(e) => basculer(nom, e.currentTarget.checked)}
            />
            {` ${libelle}`}
          </label>
        ))}
      </div>
      <p>
        {`${compte.superposes} pack(s) superposé(s) · ${compte.regions} région(s) · ${compte.departements} département(s) dans les packs visibles. Les limites sont indicatives, non cadastrales.`}
      </p>
    </div>
  );
}
