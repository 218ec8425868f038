import { useState } from 'react';
import { CLES } from '../data/registres';
import { failure, type Result } from '../data/resultat';
import { useRegistre } from '../kit/useRegistre';
import {
  avecContour,
  estContour,
  lireContourParcelle,
  MAX_OCTETS_CONTOUR,
  sansContour,
  type ContourLu,
} from './contours.rules';
import { messageDe } from './useFondsCartographiques';

const CONTOURS_ILLISIBLES =
  'Registre des contours illisible : modification refusée pour protéger les données enregistrées. Réparez-le ou restaurez une sauvegarde.';

/**
 * The parcel contours of the map: the contour register, read at mount and rewritten whole by an
 * import or a removal from its stored elements read again just before (an unreadable register is
 * refused, so its text is never replaced by a list holding only the new contour); an imported contour is shown and framed (`centrer`), a removed one no longer framed
 * (`oublier`).
 */
export function useContoursCarte(centrer: (contour: ContourLu) => void, oublier: () => void) {
  const registre = useRegistre(CLES.contours, estContour);
  const [afficherContours, setAfficherContours] = useState(true);
  const [erreurContour, setErreurContour] = useState('');

  function reecrire(changer: (stockes: unknown[]) => unknown[]): Result<void> {
    const stockes = registre.relire();
    if (!stockes.ok) return failure(CONTOURS_ILLISIBLES);
    return registre.ecrire(changer(stockes.value));
  }

  async function importerContour(fichier: File) {
    setErreurContour('');
    try {
      if (fichier.size > MAX_OCTETS_CONTOUR) return setErreurContour('Fichier trop volumineux.');
      const lu = lireContourParcelle(JSON.parse(await fichier.text()));
      if (!lu.ok) return setErreurContour(lu.error);
      const ecrit = reecrire((stockes) => avecContour(stockes, lu.value));
      if (!ecrit.ok) return setErreurContour(ecrit.error);
      setAfficherContours(true);
      centrer(lu.value);
    } catch (erreur) {
      setErreurContour(messageDe(erreur, 'Import impossible.'));
    }
  }

  function retirerContour(contour: ContourLu) {
    if (!window.confirm('Retirer le contour GPS de PAR-0002 ? Le registre Parcelles ne sera pas modifié.')) return;
    const ecrit = reecrire((stockes) => sansContour(stockes, contour.code));
    if (!ecrit.ok) return setErreurContour(ecrit.error);
    oublier();
  }

  return {
    contours: registre.liste,
    afficherContours,
    setAfficherContours,
    erreurContour,
    importerContour,
    retirerContour,
  };
}
