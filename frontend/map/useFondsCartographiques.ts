// The pack store of one mounted map screen: the active pack, the listed packs, the overlays and
// the last error, with the four operations that change them. Nothing here goes to local storage.
import { useEffect, useMemo, useState } from 'react';
import { champ } from '../data/champs';
import {
  CLE_PRINCIPAL,
  ecrirePack,
  entitesDuFond,
  lireFondPrincipal,
  lirePack,
  listerPacks,
  nomDuFond,
  nouvelleClePack,
  type EnregistrementFond,
  type PackListe,
} from './fonds.store';
import { bornesEntites, lirePackGeoJson, MAX_OCTETS_PACK, type Bornes } from './geojson.rules';

export interface FondsCartographiques {
  features: readonly unknown[];
  name: string;
  bounds: Bornes | null;
  combinedBounds: Bornes | null;
  error: string;
  packs: PackListe[];
  activeId: string;
  /** Pack key to record, in the order the overlays were switched on. */
  overlays: ReadonlyMap<string, EnregistrementFond>;
  toggleOverlay(cle: string, on: boolean): Promise<void>;
  selectPack(cle: string): Promise<void>;
  importFile(fichier: File): Promise<void>;
  clear(): Promise<void>;
}

/** A refusal of this store, in its own words. */
class Refus extends Error {}

/** An error's own message, or `defaut` when it carries none. */
export function messageDe(erreur: unknown, defaut: string): string {
  const message = champ(erreur, 'message');
  return typeof message === 'string' && message !== '' ? message : defaut;
}

export function useFondsCartographiques(): FondsCartographiques {
  const [actif, setActif] = useState<EnregistrementFond | null>(null);
  const [activeId, setActiveId] = useState(CLE_PRINCIPAL);
  const [packs, setPacks] = useState<PackListe[]>([]);
  const [error, setError] = useState('');
  const [overlays, setOverlays] = useState<ReadonlyMap<string, EnregistrementFond>>(new Map());

  useEffect(() => {
    let demonte = false;
    Promise.all([lireFondPrincipal(), listerPacks()]).then(
      ([principal, liste]) => {
        if (demonte) return;
        setActif(principal);
        setPacks(liste);
      },
      () => {
        if (demonte) return;
        setActif(null);
        setPacks([]);
        setError('Lecture des fonds hors ligne impossible.');
      },
    );
    return () => {
      demonte = true;
    };
  }, []);

  const features = useMemo(() => entitesDuFond(actif), [actif]);
  // Both boxes depend only on the records, not on the view: a pan or a zoom does not recompute them.
  const bounds = useMemo(() => bornesEntites([features]), [features]);
  const combinedBounds = useMemo(() => {
    const autres = [...overlays].filter(([cle]) => cle !== activeId).map(([, pack]) => entitesDuFond(pack));
    // With no other pack laid over, the combined box is the active pack's own: a large pack is not walked twice.
    return autres.length === 0 ? bounds : bornesEntites([features, ...autres]);
  }, [features, bounds, overlays, activeId]);

  function sansCalque(cle: string) {
    setOverlays((courants) => {
      if (!courants.has(cle)) return courants;
      const suivants = new Map(courants);
      suivants.delete(cle);
      return suivants;
    });
  }

  async function toggleOverlay(cle: string, on: boolean) {
    setError('');
    if (!on) return sansCalque(cle);
    try {
      const pack = await lirePack(cle);
      if (!pack) throw new Refus('Pack introuvable.');
      setOverlays((courants) => new Map(courants).set(cle, pack));
    } catch (erreur) {
      setError(messageDe(erreur, 'Calque indisponible.'));
    }
  }

  async function selectPack(cle: string) {
    setError('');
    try {
      if (cle !== CLE_PRINCIPAL && !packs.some((pack) => pack.id === cle)) throw new Refus('Pack introuvable.');
      const pack = await lirePack(cle);
      if (!pack) throw new Refus('Pack introuvable.');
      setActif(pack);
      setActiveId(cle);
    } catch (erreur) {
      setError(messageDe(erreur, 'Sélection impossible.'));
    }
  }

  async function importFile(fichier: File) {
    setError('');
    try {
      if (fichier.size > MAX_OCTETS_PACK) {
        throw new Refus('Fichier trop volumineux (12 Mo maximum). Utiliser un GeoJSON simplifié.');
      }
      const lu = lirePackGeoJson(JSON.parse(await fichier.text()));
      if (!lu.ok) throw new Refus(lu.error);
      const cle = nouvelleClePack(Date.now(), Math.random);
      const pack = { name: fichier.name, features: lu.value };
      await ecrirePack(cle, pack);
      const noms = new Map(packs.map((p) => [p.id, p.name])).set(cle, pack.name);
      const liste = await listerPacks(noms);
      setPacks(liste);
      setActif(pack);
      setActiveId(cle);
    } catch (erreur) {
      setError(messageDe(erreur, 'Import impossible.'));
    }
  }

  async function clear() {
    if (activeId === CLE_PRINCIPAL) {
      setError('Le fond historique est protégé. Importez un nouveau pack pour changer de fond.');
      return;
    }
    try {
      await ecrirePack(activeId, null);
      sansCalque(activeId);
      const liste = await listerPacks();
      setPacks(liste);
      const principal = await lireFondPrincipal();
      const [suivantId, suivant] = principal
        ? [CLE_PRINCIPAL, principal]
        : liste.length > 0
          ? [liste[0].id, await lirePack(liste[0].id)]
          : [CLE_PRINCIPAL, null];
      setActif(suivant);
      setActiveId(suivant ? suivantId : CLE_PRINCIPAL);
      setError('');
    } catch {
      setError('Retrait du pack impossible.');
    }
  }

  return {
    features,
    name: actif ? nomDuFond(actif) : '',
    bounds,
    combinedBounds,
    error,
    packs,
    activeId,
    overlays,
    toggleOverlay,
    selectPack,
    importFile,
    clear,
  };
}
