import { useEffect, useState, type FormEvent } from 'react';
import { champ, texte } from '../data/champs';
import { dateHeure } from '../data/affichage';
import { Chiffre } from '../kit/Chiffre';
import { Tableau } from '../kit/TableauRegistre';
import type { CacheMeteo, VilleMeteo } from '../data/typesMeteo';
import { demanderPrevision, demanderVilles } from './meteo.client';
import {
  alertesAgricoles,
  formatDateFr,
  formatMesure,
  libelleCodeMeteo,
  libelleResultat,
  libelleVille,
  resultatsRecherche,
  serieJournaliere,
  texteEchecMeteo,
  villeMeteoParDefaut,
} from './meteo.rules';
import { ecrireCacheMeteo, ecrireVilleMeteo, lireCacheMeteo, lireVilleMeteo } from './meteo.store';

export function EcranMeteoAlertes() {
  const [ville, setVille] = useState<VilleMeteo>(() => lireVilleMeteo() ?? villeMeteoParDefaut);
  const [cache, setCache] = useState<CacheMeteo | null>(lireCacheMeteo);
  const [recherche, setRecherche] = useState('');
  const [resultats, setResultats] = useState<VilleMeteo[]>([]);
  const [chargement, setChargement] = useState(false);
  const [rechercheEnCours, setRechercheEnCours] = useState(false);
  const [erreur, setErreur] = useState('');
  const [messageRecherche, setMessageRecherche] = useState('');

  async function chargerMeteo(lieu: VilleMeteo) {
    setChargement(true);
    setErreur('');
    try {
      const meteo = await demanderPrevision(lieu);
      const nouveau: CacheMeteo = { ville: lieu, meteo, date: new Date().toISOString() };
      // Stored first: the screen shows only a forecast that will still be there offline.
      const ecrit = ecrireCacheMeteo(nouveau);
      if (!ecrit.ok) throw new Error(ecrit.error);
      setCache(nouveau);
    } catch (echec) {
      setErreur(texteEchecMeteo(echec));
    } finally {
      setChargement(false);
    }
  }

  useEffect(() => {
    void chargerMeteo(ville);
  }, [ville]);

  async function rechercherVille(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (recherche.trim().length < 2) return setMessageRecherche('Saisissez au moins deux caractères.');
    setRechercheEnCours(true);
    setMessageRecherche('');
    setResultats([]);
    const reponse = await demanderVilles(recherche);
    if (!reponse.ok) {
      setMessageRecherche(reponse.error);
    } else {
      const trouvees = resultatsRecherche(reponse.value);
      setResultats(trouvees);
      if (trouvees.length === 0) setMessageRecherche('Aucune ville trouvée.');
    }
    setRechercheEnCours(false);
  }

  function choisirVille(choisie: VilleMeteo) {
    // A refused write is not reported: the place is still used until the screen is left.
    ecrireVilleMeteo(choisie);
    setVille(choisie);
    setResultats([]);
    setRecherche('');
  }

  const autreLieu =
    cache !== null && (cache.ville.latitude !== ville.latitude || cache.ville.longitude !== ville.longitude);

  return (
    <div className="analysePage meteoPage">
      <header className="analyseHeader">
        <span className="eyebrow">PHASE 34 · MÉTÉO AGRICOLE</span>
        <h1>Météo et alertes agricoles</h1>
        <p>Prévisions indicatives sur 7 jours · Open-Meteo · Consultation en ligne et cache hors connexion</p>
      </header>

      <section className="panel meteoLieu">
        <div className="meteoLieuTete">
          <div>
            <h2>{libelleVille(ville)}</h2>
            <p>
              Coordonnées : {formatMesure(ville.latitude)}°, {formatMesure(ville.longitude)}°
            </p>
          </div>
          <button type="button" disabled={chargement} onClick={() => void chargerMeteo(ville)}>
            {chargement ? 'Actualisation…' : '↻ Actualiser la météo'}
          </button>
        </div>
        <form className="meteoRecherche" onSubmit={(event) => void rechercherVille(event)}>
          <input
            type="search"
            aria-label="Rechercher une ville"
            placeholder="Rechercher une ville ou commune…"
            value={recherche}
            onChange={(event) => setRecherche(event.target.value)}
          />
          <button type="submit" className="secondary" disabled={rechercheEnCours}>
            {rechercheEnCours ? 'Recherche…' : 'Rechercher'}
          </button>
        </form>
        {messageRecherche && (
          <p role="status" className="analyseLigneEtat">
            {messageRecherche}
          </p>
        )}
        {resultats.length > 0 && (
          <div className="meteoResultats">
            {resultats.map((resultat, index) => (
              <button type="button" className="secondary" key={index} onClick={() => choisirVille(resultat)}>
                {libelleResultat(resultat)}
              </button>
            ))}
          </div>
        )}
        {erreur && (
          <p role="alert" className="analyseLigneEtat analyseErreur">
            Connexion indisponible : {erreur}{' '}
            {cache ? 'Dernières données enregistrées affichées ci-dessous.' : 'Aucune prévision en cache.'}
          </p>
        )}
        {cache && (
          <p className="meteoMiseAJour">
            Dernière mise à jour : {dateHeure(cache.date)}
            {erreur && ' · DONNÉES EN CACHE'}
            {autreLieu && ` · Attention : données conservées pour ${cache.ville.name}, et non ${ville.name}`}
          </p>
        )}
      </section>

      {cache ? (
        <Prevision meteo={cache.meteo} />
      ) : (
        <section className="panel">
          <p>Aucune donnée météo disponible. Connectez-vous à Internet et cliquez sur « Actualiser la météo ».</p>
        </section>
      )}

      <p className="analysePied">
        Source : Open-Meteo. Les prévisions sont susceptibles de changer. Module en lecture seule pour les données
        agricoles ; seules la ville choisie et les dernières prévisions sont conservées localement.
      </p>
    </div>
  );
}

const TUILES = [
  { label: 'Température', champ: 'temperature_2m', suffixe: ' °C' },
  { label: 'Humidité', champ: 'relative_humidity_2m', suffixe: ' %' },
  { label: 'Précipitations', champ: 'precipitation', suffixe: ' mm' },
  { label: 'Vent', champ: 'wind_speed_10m', suffixe: ' km/h' },
] as const;

const COLONNES_JOURS = ['Date', 'Conditions', 'Min.', 'Max.', 'Pluie', 'Prob. pluie', 'Vent max.'];

function Prevision({ meteo }: { meteo: Record<string, unknown> }) {
  const actuel = champ(meteo, 'current');
  const observation = texte(champ(actuel, 'time'));
  const jours = serieJournaliere(meteo, 'time');
  const jour = (nom: string, index: number) => serieJournaliere(meteo, nom)[index];
  const alertes = alertesAgricoles(meteo);
  return (
    <>
      <div className="compactStats">
        {TUILES.map((tuile) => (
          <Chiffre
            key={tuile.label}
            label={tuile.label}
            valeur={formatMesure(champ(actuel, tuile.champ), tuile.suffixe)}
          />
        ))}
      </div>
      <section className="panel">
        <h2>Conditions actuelles</h2>
        <p>
          {libelleCodeMeteo(champ(actuel, 'weather_code'))}
          {observation && ` · Observation : ${observation.replace('T', ' à ')}`}
        </p>
      </section>
      <section className="panel">
        <h2>Prévisions sur 7 jours</h2>
        <Tableau classe="analyseTableau" colonnes={COLONNES_JOURS}>
          <tbody>
            {jours.map((date, index) => (
              <tr key={index}>
                <td>{formatDateFr(date)}</td>
                <td>{libelleCodeMeteo(jour('weather_code', index))}</td>
                <td>{formatMesure(jour('temperature_2m_min', index), ' °C')}</td>
                <td>{formatMesure(jour('temperature_2m_max', index), ' °C')}</td>
                <td>{formatMesure(jour('precipitation_sum', index), ' mm')}</td>
                <td>{formatMesure(jour('precipitation_probability_max', index), ' %')}</td>
                <td>{formatMesure(jour('wind_speed_10m_max', index), ' km/h')}</td>
              </tr>
            ))}
          </tbody>
        </Tableau>
      </section>
      <section className="panel">
        <h2>Alertes agricoles indicatives</h2>
        {alertes.length > 0 ? (
          <ul className="meteoAlertes">
            {alertes.map((alerte) => (
              <li key={alerte}>{alerte}</li>
            ))}
          </ul>
        ) : (
          <p>Aucun seuil indicatif dépassé dans les prévisions disponibles.</p>
        )}
        <p className="analyseNote">
          Seuils indicatifs : chaleur ≥ 40 °C, froid ≤ 2 °C, pluie ≥ 30 mm/jour, vent ≥ 50 km/h. Ces alertes ne
          remplacent pas les bulletins officiels ni les conseils agronomiques locaux.
        </p>
      </section>
    </>
  );
}
