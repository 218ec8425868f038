import { useCallback, useMemo, useState, type ChangeEvent } from 'react';
import { enTexte } from '../data/vue';
import { Chiffre } from '../kit/Chiffre';
import { CarteSvg } from './CarteSvg';
import type { PackDessine } from './FondCarte';
import {
  avecContour,
  lireContourParcelle,
  MAX_OCTETS_CONTOUR,
  pairesAnneau,
  sansContour,
  type ContourLu,
} from './contours.rules';
import { lireContours, lireParcellesCarte, reecrireContours } from './carte.store';
import { entitesParFamille, etiquettesAdmin, niveauPack, TOUS_ALLUMES, type Interrupteurs } from './couches.rules';
import { CLE_PRINCIPAL, entitesDuFond, nomDuFond } from './fonds.store';
import { PanneauContours } from './PanneauContours';
import { PanneauCouches } from './PanneauCouches';
import { TableParcellesCarte } from './TableParcellesCarte';
import { messageDe, useFondsCartographiques } from './useFondsCartographiques';
import {
  cadrage,
  compteursCarte,
  focusDuContour,
  lieuParcelle,
  localitesDesPacks,
  pointsDesParcelles,
  rechercherLocalites,
  VUE_INITIALE,
  type EtatVue,
  type FocusContour,
  type Localite,
  type ModeVue,
} from './vue.rules';

const CONTOURS_ILLISIBLES =
  'Registre des contours illisible : modification refusée pour protéger les données enregistrées. Réparez-le ou restaurez une sauvegarde.';

export function EcranCarteSig() {
  const fonds = useFondsCartographiques();
  const [parcelles, setParcelles] = useState(lireParcellesCarte);
  const [parcelleChoisie, setParcelleChoisie] = useState<string | null>(null);
  const [vue, setVue] = useState<EtatVue>(VUE_INITIALE);
  const [contours, setContours] = useState(lireContours);
  const [afficherContours, setAfficherContours] = useState(true);
  const [erreurContour, setErreurContour] = useState('');
  const [focusContour, setFocusContour] = useState<FocusContour | null>(null);
  const [recherche, setRecherche] = useState('');
  const [afficherNoms, setAfficherNoms] = useState(true);
  const [localiteChoisie, setLocaliteChoisie] = useState<Localite | null>(null);
  const [pointFocus, setPointFocus] = useState<{ lat: number; lon: number } | null>(null);
  const [modeVue, setModeVue] = useState<ModeVue>('fond');
  const [interrupteurs, setInterrupteurs] = useState<Interrupteurs>(TOUS_ALLUMES);

  const points = useMemo(() => pointsDesParcelles(parcelles), [parcelles]);
  const compteurs = compteursCarte(parcelles, points);

  const { features, name, activeId, overlays } = fonds;
  const packsVisibles = useMemo<PackDessine[]>(() => {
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
  const localites = useMemo(() => localitesDesPacks(packsVisibles.map((pack) => pack.features)), [packsVisibles]);
  const etiquettes = useMemo(() => etiquettesAdmin(packsVisibles), [packsVisibles]);
  const resultats = useMemo(() => rechercherLocalites(localites, recherche), [localites, recherche]);

  const base = cadrage({ points, bornes: fonds.combinedBounds, modeVue, pointFocus, focusContour });

  const reinitialiserVue = useCallback(() => setVue(VUE_INITIALE), []);

  /** The framing controls: no contour or locality framed, the given mode, zoom and pan afresh. */
  function cadrer(mode: ModeVue) {
    setFocusContour(null);
    setPointFocus(null);
    setModeVue(mode);
    reinitialiserVue();
  }

  function centrerContour(contour: ContourLu) {
    const focus = focusDuContour(pairesAnneau(contour.ring));
    if (!focus) return;
    setFocusContour(focus);
    setPointFocus(null);
    setModeVue('parcelles');
    reinitialiserVue();
  }

  function choisirLocalite(localite: Localite) {
    setFocusContour(null);
    setLocaliteChoisie(localite);
    setPointFocus({ lat: localite.lat, lon: localite.lon });
    setModeVue('fond');
    reinitialiserVue();
    setRecherche(localite.name);
  }

  const choisirParcelle = useCallback(
    (id: string) => {
      setFocusContour(null);
      setParcelleChoisie(id);
      setPointFocus(null);
      setModeVue('parcelles');
      reinitialiserVue();
    },
    [reinitialiserVue],
  );

  function actualiserParcelles() {
    setParcelles(lireParcellesCarte());
    setParcelleChoisie(null);
    reinitialiserVue();
  }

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
      centrerContour(lu.value);
    } catch (erreur) {
      setErreurContour(messageDe(erreur, 'Import impossible.'));
    }
  }

  function retirerContour(contour: ContourLu) {
    if (!window.confirm('Retirer le contour GPS de PAR-0002 ? Le registre Parcelles ne sera pas modifié.')) return;
    const ecrit = reecrireContours((stockes) => sansContour(stockes, contour.code), CONTOURS_ILLISIBLES);
    if (!ecrit.ok) return setErreurContour(ecrit.error);
    setContours(ecrit.value);
    setFocusContour(null);
  }

  function choisirPack(event: ChangeEvent<HTMLSelectElement>) {
    void fonds.selectPack(event.currentTarget.value);
    cadrer('fond');
  }

  function retirerPack() {
    const accord = window.confirm(
      'Retirer uniquement ce pack cartographique ? Les parcelles et leurs contours ne seront pas supprimés.',
    );
    if (!accord) return;
    void fonds.clear();
    cadrer('fond');
  }

  async function ajouterPack(event: ChangeEvent<HTMLInputElement>) {
    const champ = event.currentTarget;
    const fichier = champ.files?.[0];
    if (!fichier) return;
    await fonds.importFile(fichier);
    champ.value = '';
  }

  const actifListe = fonds.packs.some((pack) => pack.id === activeId);
  const choisie = points.find((point) => point.parcelle.id === parcelleChoisie);
  const superposes = packsVisibles.length - 1;

  return (
    <section className="producersPage exploitationsPage sigPage">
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

      <div className="panel sigPanneau">
        <div className="sigTitre">
          <div>
            <h2>Carte géographique hors ligne</h2>
            <p>Fond GeoJSON local facultatif (routes, localités, limites) · aucun accès Internet.</p>
          </div>
          <div className="sigRangee">
            <button type="button" className="secondary" disabled={fonds.bounds === null} onClick={() => cadrer('fond')}>
              Voir tout le Niger
            </button>
            <button
              type="button"
              className="secondary"
              disabled={points.length === 0}
              onClick={() => cadrer('parcelles')}
            >
              Voir les parcelles
            </button>
            <button type="button" className="secondary" onClick={reinitialiserVue}>
              Recentrer et réinitialiser
            </button>
          </div>
        </div>

        <div className="sigRangee">
          <label className="sigRecherche">
            Rechercher une localité
            <input
              type="search"
              aria-label="Rechercher un village ou une localité"
              placeholder="Nom du village..."
              value={recherche}
              onChange={(e) => setRecherche(e.currentTarget.value)}
            />
          </label>
          <label>
            <input type="checkbox" checked={afficherNoms} onChange={(e) => setAfficherNoms(e.currentTarget.checked)} />{' '}
            Afficher les noms sur la carte
          </label>
          <span>{`${localites.length} localités nommées dans le fond importé`}</span>
        </div>

        {recherche.trim() !== '' && (
          <div className="sigResultats">
            {resultats.length === 0
              ? 'Aucune localité correspondante dans le fond importé.'
              : resultats.map((localite) => (
                  <button
                    key={localite.id}
                    type="button"
                    className="secondary"
                    onClick={() => choisirLocalite(localite)}
                  >
                    {`${localite.name} · ${localite.kind}`}
                  </button>
                ))}
          </div>
        )}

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
          superposes={superposes}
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

        <div className="sigRangee">
          <label className="sigFichier">
            Ajouter un pack GeoJSON local
            <input
              type="file"
              accept=".geojson,.json,application/geo+json,application/json"
              onChange={(e) => void ajouterPack(e)}
            />
          </label>
          {fonds.packs.length > 0 && (
            <label>
              Pack actif{' '}
              <select
                aria-label="Choisir un pack cartographique"
                value={actifListe ? activeId : ''}
                onChange={choisirPack}
              >
                {!actifListe && <option value="" disabled />}
                {fonds.packs.map((pack) => (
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

        <p className="sigStatut">{`Vue active : ${base.fond ? 'fond du Niger' : 'parcelles'}.`}</p>
        {fonds.error !== '' && (
          <p role="alert" className="sigErreur">
            {fonds.error}
          </p>
        )}
        <p className="sigNote">
          Les données du fond proviennent uniquement du fichier GeoJSON importé. Distances, surfaces et limites
          foncières non certifiées. Un point représente les coordonnées déclarées, pas le périmètre de la parcelle.
        </p>

        {localiteChoisie && (
          <div className="sigInfo">
            <p>{`Localité : ${localiteChoisie.name}`}</p>
            <p>{`GPS : ${localiteChoisie.lat.toFixed(6)}, ${localiteChoisie.lon.toFixed(6)}`}</p>
            <button
              type="button"
              className="secondary"
              onClick={() => {
                setLocaliteChoisie(null);
                cadrer('fond');
              }}
            >
              Retour à la vue générale
            </button>
          </div>
        )}

        {choisie && (
          <div className="sigInfo">
            <strong>{`${enTexte(choisie.parcelle.code)} · ${choisie.parcelle.nom}`}</strong>
            <p>{`${enTexte(choisie.parcelle.superficie)} ha · ${enTexte(choisie.parcelle.statut)} · ${lieuParcelle(choisie.parcelle)}`}</p>
            <p>{`GPS : ${choisie.lat}, ${choisie.lon}`}</p>
          </div>
        )}
      </div>

      <TableParcellesCarte parcelles={parcelles} points={points} choisirParcelle={choisirParcelle} />
    </section>
  );
}
