// The movement history table of the stocks and inputs screens.
import type { MouvementStock } from '../data/types';
import { dateHeure } from '../data/affichage';
import { libelleCode } from '../data/noms';
import { cleDe } from '../data/vue';

export function TableMouvements({
  mouvements,
  uniteDe,
  avecSoldes,
}: {
  mouvements: readonly MouvementStock[];
  uniteDe: (stockId: string) => string;
  avecSoldes: boolean;
}) {
  return (
    <div className="tableWrap">
      <table>
        <thead>
          <tr>
            <th>Date</th>
            <th>Article</th>
            <th>Type</th>
            <th>Quantité</th>
            {avecSoldes && <th>Avant</th>}
            {avecSoldes && <th>Après</th>}
            <th>Motif</th>
          </tr>
        </thead>
        <tbody>
          {mouvements.map((mouvement, rang) => {
            const unite = uniteDe(mouvement.stockId);
            return (
              <tr key={cleDe(mouvement, rang)}>
                <td>{dateHeure(mouvement.createdAt)}</td>
                <td>{libelleCode(mouvement.stockCode, mouvement.produit)}</td>
                <td>{mouvement.type}</td>
                <td>{unite ? `${String(mouvement.quantite)} ${unite}` : String(mouvement.quantite)}</td>
                {avecSoldes && <td>{String(mouvement.avant)}</td>}
                {avecSoldes && <td>{String(mouvement.apres)}</td>}
                <td>{mouvement.motif}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
