import { useState } from 'react';
import { avecContour, lireContourParcelle, MAX_OCTETS_CONTOUR, sansContour, type ContourLu } from './contours.rules';
import { lireContours, reecrireContours } from './carte.store';
import { messageDe } from './useFondsCartographiques';

const CONTOURS_ILLISIBLES =
  'Registre des contours illisible : modification refusée pour protéger les données enregistrées. Réparez-le ou restaurez une sauvegarde.';

/**
 * The parcel contours of the map: read at mount, imported and removed through the contour
 * register; an imported contour is shown and framed (`centrer`), a removed one no longer framed
 * (`oublier`).
 */
export function useContoursCarte(centrer: (contour: ContourLu) => void, oublier: () => void) {
  const [contours, setContours] = useState(lireContours);
  const [afficherContours, setAfficherContours] = useState(true);
  const [erreurContour, setErreurContour] = useState('');

  async function importerContour(fichier: File) {
    setErreurContour('');
    try {
      if (fichier.size > MAX_OCTETS_CONTOUR) return setErreurContour('Fichier trop volumineux.');
      const lu = lireContourParcelle(JSON.parse(await fichier.text()));
      if (!lu.ok) return setErreurContour(lu.error);
      const ecrit = reecrireContours((stockes) => avecContour(stockes, lu.value), CONTOURS_ILLISIBLES);
      if (!ecrit.ok) return setErreurContour(ecrit.error);
      setContours(ecrit.value);
      setAfficherContours(true);
      centrer(lu.value);
    } catch (erreur) {
      setErreurContour(messageDe(erreur, 'Import impossible.'));
    }
  }

  function retirerContour(contour: ContourLu) {
    if (!window.confirm('Retirer le contour GPS de PAR-0002 ? Le registre Parcelles ne sera pas modifié.')) return;
    const ecrit = reecrireContours((stockes) => sansContour(stockes, contour.code), CONTOURS_ILLISIBLES);
    if (!ecrit.ok) return setErreurContour(ecrit.error);
    setContours(ecrit.value);
    oublier();
  }

  return { contours, afficherContours, setAfficherContours, erreurContour, importerContour, retirerContour };
}
