import { memo, useMemo } from 'react';
import type { Parcelle } from '../data/types';
import type { PointParcelle } from './vue.rules';
import { enTexte } from '../data/vue';

interface Props {
  parcelles: readonly Parcelle[];
  points: readonly PointParcelle[];
  choisirParcelle: (id: string) => void;
}

/** Every parcel with its GPS point; not redrawn while the map is dragged or zoomed. */
export const TableParcellesCarte = memo(function TableParcellesCarte({ parcelles, points, choisirParcelle }: Props) {
  const pointDe = useMemo(() => new Map(points.map((point) => [point.parcelle, point])), [points]);
  return (
    <div className="panel producerTablePanel exploitationTablePanel">
      <h2 className="sigTableTitre">Parcelles et coordonnées</h2>
      <div className="tableWrap">
        <table>
          <thead>
            <tr>
              <th>Code</th>
              <th>Parcelle</th>
              <th>Superficie</th>
              <th>Latitude</th>
              <th>Longitude</th>
              <th>État GPS</th>
            </tr>
          </thead>
          <tbody>
            {parcelles.length === 0 ? (
              <tr>
                <td colSpan={6}>Aucune parcelle enregistrée.</td>
              </tr>
            ) : (
              parcelles.map((parcelle, rang) => {
                const point = pointDe.get(parcelle);
                return (
                  <tr key={rang}>
                    <td>
                      <strong>{enTexte(parcelle.code)}</strong>
                    </td>
                    <td>{parcelle.nom}</td>
                    <td>{`${enTexte(parcelle.superficie)} ha`}</td>
                    <td>{point ? String(point.lat) : '—'}</td>
                    <td>{point ? String(point.lon) : '—'}</td>
                    <td>
                      {point ? (
                        <button type="button" className="secondary" onClick={() => choisirParcelle(parcelle.id)}>
                          Voir le point
                        </button>
                      ) : (
                        'À renseigner dans Parcelles'
                      )}
                    </td>
                  </tr>
                );
              })
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
});
