import { useCallback, useMemo, useReducer, useState, type SetStateAction } from 'react';
import { enTexte } from '../data/vue';
import { Chiffre } from '../kit/Chiffre';
import { CarteSvg } from './CarteSvg';
import type { PackDessine } from './FondCarte';
import { pairesAnneau, type ContourLu } from './contours.rules';
import { lireParcellesCarte } from './carte.store';
import { entitesParFamille, etiquettesAdmin, niveauPack, TOUS_ALLUMES, type Interrupteurs } from './couches.rules';
import { ETAT_CARTE_INITIAL, reduireCarte } from './etatCarte.rules';
import { entitesDuFond, nomDuFond } from './fonds.store';
import { PanneauContours } from './PanneauContours';
import { PanneauCouches } from './PanneauCouches';
import { RangeePacks } from './RangeePacks';
import { RechercheLocalites } from './RechercheLocalites';
import { TableParcellesCarte } from './TableParcellesCarte';
import { useContoursCarte } from './useContoursCarte';
import { useFondsCartographiques, type FondsCartographiques } from './useFondsCartographiques';
import {
  cadrage,
  compteursCarte,
  focusDuContour,
  lieuParcelle,
  localitesDesPacks,
  pointsDesParcelles,
  rechercherLocalites,
  type CompteursCarte,
  type EtatVue,
  type Localite,
  type ModeVue,
  type PointParcelle,
} from './vue.rules';

export function EcranCarteSig() {
  const fonds = useFondsCartographiques();
  const [parcelles, setParcelles] = useState(lireParcellesCarte);
  const [etat, dispatch] = useReducer(reduireCarte, ETAT_CARTE_INITIAL);
  const [afficherNoms, setAfficherNoms] = useState(true);
  const [interrupteurs, setInterrupteurs] = useState<Interrupteurs>(TOUS_ALLUMES);
  const { vue, modeVue, focusContour, pointFocus, parcelleChoisie, localiteChoisie, recherche } = etat;

  const points = useMemo(() => pointsDesParcelles(parcelles), [parcelles]);
  const compteurs = compteursCarte(parcelles, points);

  const { activeId, overlays } = fonds;
  const packsVisibles = usePacksVisibles(fonds);
  const localites = useMemo(() => localitesDesPacks(packsVisibles.map((pack) => pack.features)), [packsVisibles]);
  const etiquettes = useMemo(() => etiquettesAdmin(packsVisibles), [packsVisibles]);
  const resultats = useMemo(() => rechercherLocalites(localites, recherche), [localites, recherche]);

  const base = cadrage({ points, bornes: fonds.combinedBounds, modeVue, pointFocus, focusContour });

  const setVue = useCallback((maj: SetStateAction<EtatVue>) => dispatch({ type: 'vue', vue: maj }), []);
  const reinitialiserVue = useCallback(() => dispatch({ type: 'reinitialiser' }), []);
  const cadrer = (mode: ModeVue) => dispatch({ type: 'cadrer', mode });
  const choisirLocalite = useCallback((localite: Localite) => dispatch({ type: 'choisirLocalite', localite }), []);
  const choisirParcelle = useCallback((id: string) => dispatch({ type: 'choisirParcelle', id }), []);

  function centrerContour(contour: ContourLu) {
    const focus = focusDuContour(pairesAnneau(contour.ring));
    if (focus) dispatch({ type: 'centrerContour', focus });
  }

  function actualiserParcelles() {
    setParcelles(lireParcellesCarte());
    dispatch({ type: 'oublierParcelle' });
  }

  const { contours, afficherContours, setAfficherContours, erreurContour, importerContour, retirerContour } =
    useContoursCarte(centrerContour, () => dispatch({ type: 'oublierContour' }));

  const choisie = points.find((point) => point.parcelle.id === parcelleChoisie);

  return (
    <section className="producersPage exploitationsPage sigPage">
      <EnTeteCarte actualiserParcelles={actualiserParcelles} compteurs={compteurs} />

      <div className="panel sigPanneau">
        <TitreCarte
          fond={fonds.bounds !== null}
          parcelles={points.length > 0}
          cadrer={cadrer}
          reinitialiserVue={reinitialiserVue}
        />

        <RechercheLocalites
          recherche={recherche}
          rechercher={(texte) => dispatch({ type: 'rechercher', texte })}
          afficherNoms={afficherNoms}
          setAfficherNoms={setAfficherNoms}
          localites={localites.length}
          resultats={resultats}
          choisirLocalite={choisirLocalite}
        />

        <PanneauContours
          contours={contours}
          afficherContours={afficherContours}
          setAfficherContours={setAfficherContours}
          erreur={erreurContour}
          importer={(fichier) => void importerContour(fichier)}
          centrer={centrerContour}
          retirer={retirerContour}
        />

        <PanneauCouches
          packs={fonds.packs}
          activeId={activeId}
          overlays={overlays}
          toggleOverlay={(cle, on) => void fonds.toggleOverlay(cle, on)}
          interrupteurs={interrupteurs}
          basculer={(nom, allume) => setInterrupteurs((courants) => ({ ...courants, [nom]: allume }))}
          superposes={packsVisibles.length - 1}
          regions={etiquettes.filter((e) => e.level === 1).length}
          departements={etiquettes.filter((e) => e.level === 2).length}
        />

        <p>
          Navigation : cliquer-glisser pour déplacer · molette à sensibilité réduite · boutons +, − et recentrage dans
          la carte · double-clic pour agrandir.
        </p>

        <CarteSvg
          base={base}
          vue={vue}
          setVue={setVue}
          packs={packsVisibles}
          interrupteurs={interrupteurs}
          contours={contours}
          afficherContours={afficherContours}
          afficherNoms={afficherNoms}
          localites={localites}
          etiquettes={etiquettes}
          points={points}
          parcelleChoisie={parcelleChoisie}
          choisirParcelle={choisirParcelle}
          choisirLocalite={choisirLocalite}
          reinitialiserVue={reinitialiserVue}
        />

        <RangeePacks fonds={fonds} recadrer={() => cadrer('fond')} />

        <StatutCarte fond={base.fond} erreur={fonds.error} />

        {localiteChoisie && (
          <FicheLocalite localite={localiteChoisie} retour={() => dispatch({ type: 'retourVueGenerale' })} />
        )}

        {choisie && <FicheParcelle choisie={choisie} />}
      </div>

      <TableParcellesCarte parcelles={parcelles} points={points} choisirParcelle={choisirParcelle} />
    </section>
  );
}

/** The active pack first, then the overlays, with their levels and their features by layer. */
function usePacksVisibles({ features, name, activeId, overlays }: FondsCartographiques): PackDessine[] {
  return useMemo(() => {
    const visibles = [
      { id: activeId, name, features },
      ...[...overlays]
        .filter(([cle]) => cle !== activeId)
        .map(([cle, pack]) => ({ id: cle, name: nomDuFond(pack), features: entitesDuFond(pack) })),
    ];
    return visibles.map((pack) => ({
      ...pack,
      level: niveauPack(pack.name),
      familles: entitesParFamille(pack.features),
    }));
  }, [features, name, activeId, overlays]);
}

interface PropsTitre {
  /** A pack is installed, or parcels are geolocated: the framing controls that need them. */
  fond: boolean;
  parcelles: boolean;
  cadrer: (mode: ModeVue) => void;
  reinitialiserVue: () => void;
}

function TitreCarte({ fond, parcelles, cadrer, reinitialiserVue }: PropsTitre) {
  return (
    <div className="sigTitre">
      <div>
        <h2>Carte géographique hors ligne</h2>
        <p>Fond GeoJSON local facultatif (routes, localités, limites) · aucun accès Internet.</p>
      </div>
      <div className="sigRangee">
        <button type="button" className="secondary" disabled={!fond} onClick={() => cadrer('fond')}>
          Voir tout le Niger
        </button>
        <button type="button" className="secondary" disabled={!parcelles} onClick={() => cadrer('parcelles')}>
          Voir les parcelles
        </button>
        <button type="button" className="secondary" onClick={reinitialiserVue}>
          Recentrer et réinitialiser
        </button>
      </div>
    </div>
  );
}

function StatutCarte({ fond, erreur }: { fond: boolean; erreur: string }) {
  return (
    <>
      <p className="sigStatut">{`Vue active : ${fond ? 'fond du Niger' : 'parcelles'}.`}</p>
      {erreur !== '' && (
        <p role="alert" className="sigErreur">
          {erreur}
        </p>
      )}
      <p className="sigNote">
        Les données du fond proviennent uniquement du fichier GeoJSON importé. Distances, surfaces et limites foncières
        non certifiées. Un point représente les coordonnées déclarées, pas le périmètre de la parcelle.
      </p>
    </>
  );
}

function FicheLocalite({ localite, retour }: { localite: Localite; retour: () => void }) {
  return (
    <div className="sigInfo">
      <p>{`Localité : ${localite.name}`}</p>
      <p>{`GPS : ${localite.lat.toFixed(6)}, ${localite.lon.toFixed(6)}`}</p>
      <button type="button" className="secondary" onClick={retour}>
        Retour à la vue générale
      </button>
    </div>
  );
}

function EnTeteCarte({
  actualiserParcelles,
  compteurs,
}: {
  actualiserParcelles: () => void;
  compteurs: CompteursCarte;
}) {
  return (
    <>
      <header className="moduleHeader">
        <div>
          <span className="eyebrow">GESTION FONCIÈRE · HORS LIGNE</span>
          <h1>Carte SIG</h1>
          <p>Visualisation des coordonnées GPS du registre Parcelles, sans connexion Internet.</p>
        </div>
        <button type="button" onClick={actualiserParcelles}>
          ↻ Actualiser les parcelles
        </button>
      </header>

      <div className="stats compactStats">
        <Chiffre label="Parcelles" valeur={compteurs.parcelles} note="dans le registre" />
        <Chiffre label="Géolocalisées" valeur={compteurs.geolocalisees} note="positions GPS valides" />
        <Chiffre label="Sans GPS" valeur={compteurs.sansGps} note="à compléter dans Parcelles" />
        <Chiffre
          label="Superficie géolocalisée"
          valeur={compteurs.superficie}
          note="superficie déclarée, non mesurée"
        />
      </div>
    </>
  );
}

function FicheParcelle({ choisie }: { choisie: PointParcelle }) {
  return (
    <div className="sigInfo">
      <strong>{`${enTexte(choisie.parcelle.code)} · ${choisie.parcelle.nom}`}</strong>
      <p>{`${enTexte(choisie.parcelle.superficie)} ha · ${enTexte(choisie.parcelle.statut)} · ${lieuParcelle(choisie.parcelle)}`}</p>
      <p>{`GPS : ${choisie.lat}, ${choisie.lon}`}</p>
    </div>
  );
}
