import type { ChangeEvent } from 'react';
import { formatSuperficieHa, pairesAnneau, superficiePolygoneHa, type ContourLu } from './contours.rules';
import { enTexte } from '../data/vue';

interface Props {
  contours: readonly ContourLu[];
  afficherContours: boolean;
  setAfficherContours: (afficher: boolean) => void;
  erreur: string;
  importer: (fichier: File) => void;
  centrer: (contour: ContourLu) => void;
  retirer: (contour: ContourLu) => void;
}

/** The imported parcel outlines: import, show or hide, frame, and remove. */
export function PanneauContours({
  contours,
  afficherContours,
  setAfficherContours,
  erreur,
  importer,
  centrer,
  retirer,
}: Props) {
  function choisirFichier(event: ChangeEvent<HTMLInputElement>) {
    const fichier = event.currentTarget.files?.[0];
    // Emptied at once, so that choosing the same file again imports it again.
    event.currentTarget.value = '';
    if (fichier) importer(fichier);
  }

  return (
    <div className="sigContours">
      <strong>Carte SIG 07 · Limites GPS des parcelles</strong>
      <div className="sigRangee">
        <label className="sigFichier">
          Importer le contour de Gidan Ieda (GeoJSON)
          <input type="file" accept=".geojson,.json,application/geo+json" onChange={choisirFichier} />
        </label>
        <label>
          <input
            type="checkbox"
            checked={afficherContours}
            onChange={(e) => setAfficherContours(e.currentTarget.checked)}
          />{' '}
          Afficher les contours
        </label>
        {contours.map((contour, rang) => (
          <button key={rang} type="button" className="secondary" onClick={() => centrer(contour)}>
            {`Centrer ${contour.code}`}
          </button>
        ))}
      </div>
      {contours.map((contour, rang) => (
        <p key={rang}>
          {`${enTexte(contour.name)} · ${contour.code} · superficie calculée du polygone : ${formatSuperficieHa(
            superficiePolygoneHa(pairesAnneau(contour.ring)),
          )} ha (indicative). `}
          <button type="button" className="secondary" onClick={() => retirer(contour)}>
            Retirer ce contour
          </button>
        </p>
      ))}
      {erreur !== '' && (
        <p role="alert" className="sigErreur">
          {erreur}
        </p>
      )}
      <p className="sigNote">
        Calque indépendant du fond Zinder. Mesure indicative non cadastrale ; superficie du registre non modifiée.
      </p>
    </div>
  );
}
