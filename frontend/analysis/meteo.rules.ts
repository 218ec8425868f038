// What the weather screen derives from a forecast: texts for weather codes, indicative farm
// alerts, and the shapes it accepts from storage and from the services.
import { champ, texte } from '../data/champs';
import { formatNombre } from '../data/nombres';
import type { CacheMeteo, VilleMeteo } from '../data/typesMeteo';

export const villeMeteoParDefaut: VilleMeteo = Object.freeze({
  name: 'Niamey',
  country: 'Niger',
  latitude: 13.5116,
  longitude: 2.1254,
  timezone: 'Africa/Niamey',
});

const estNombre = (valeur: unknown): valeur is number => typeof valeur === 'number' && Number.isFinite(valeur);
const estObjet = (valeur: unknown): valeur is Record<string, unknown> =>
  typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur);

/** A place record with a name and finite coordinates; anything else is no place. */
export function estVilleMeteo(valeur: unknown): valeur is VilleMeteo {
  return (
    estObjet(valeur) && typeof valeur.name === 'string' && estNombre(valeur.latitude) && estNombre(valeur.longitude)
  );
}

export function estCacheMeteo(valeur: unknown): valeur is CacheMeteo {
  return estObjet(valeur) && estVilleMeteo(valeur.ville) && estObjet(valeur.meteo) && typeof valeur.date === 'string';
}

export const ECHEC_RESEAU_METEO = 'Service météo injoignable.';
export const ECHEC_DELAI_METEO = 'Le service météo n’a pas répondu dans les 15 secondes.';
export const ECHEC_CORPS_METEO = 'Réponse météo illisible.';

/**
 * The French text of a failed forecast load, one sentence. The web engine's own texts for a
 * network failure, an expired time limit or a body that is not JSON are in English and differ
 * from one engine to another: those failures are told by their kind, every other by its message.
 */
export function texteEchecMeteo(erreur: unknown): string {
  const nom = champ(erreur, 'name');
  if (nom === 'AbortError' || nom === 'TimeoutError') return ECHEC_DELAI_METEO;
  // What fetch rejects with when no answer comes (WebKit: "Load failed", Chromium: "Failed to fetch").
  if (erreur instanceof TypeError) return ECHEC_RESEAU_METEO;
  if (erreur instanceof SyntaxError) return ECHEC_CORPS_METEO;
  return texte(champ(erreur, 'message')) || (typeof erreur === 'string' ? erreur : '') || 'Connexion météo impossible.';
}

/** A figure with at most one decimal and its unit suffix (" °C"); "—" when there is no number. */
export function formatMesure(valeur: unknown, suffixe = ''): string {
  return estNombre(valeur) ? `${formatNombre(valeur, { decimales: 1 })}${suffixe}` : '—';
}

export function libelleCodeMeteo(code: unknown): string {
  if (!estNombre(code)) return 'Conditions variables';
  if (code === 0) return 'Ciel dégagé';
  if (code <= 3) return 'Partiellement nuageux';
  if (code === 45 || code === 48) return 'Brouillard';
  if (code >= 51 && code <= 67) return 'Pluie ou bruine';
  if (code >= 71 && code <= 77) return 'Neige';
  if (code >= 80 && code <= 82) return 'Averses';
  if (code >= 95) return 'Orage';
  return 'Conditions variables';
}

/** The daily array of a forecast, or an empty list when the answer has none. */
export function serieJournaliere(meteo: unknown, nom: string): unknown[] {
  const serie = champ(champ(meteo, 'daily'), nom);
  return Array.isArray(serie) ? serie : [];
}

function extremum(meteo: unknown, nom: string, choisir: (...valeurs: number[]) => number): number | null {
  const valeurs = serieJournaliere(meteo, nom).filter(estNombre);
  return valeurs.length === 0 ? null : choisir(...valeurs);
}

export function alertesAgricoles(meteo: unknown): string[] {
  if (serieJournaliere(meteo, 'time').length === 0) return [];
  const alertes: string[] = [];
  const chaleur = extremum(meteo, 'temperature_2m_max', Math.max);
  const froid = extremum(meteo, 'temperature_2m_min', Math.min);
  const pluie = extremum(meteo, 'precipitation_sum', Math.max);
  const vent = extremum(meteo, 'wind_speed_10m_max', Math.max);
  if (chaleur !== null && chaleur >= 40) {
    alertes.push(
      `Chaleur élevée prévue (jusqu'à ${formatMesure(chaleur)} °C) : surveiller l'irrigation et limiter les travaux aux heures chaudes.`,
    );
  }
  if (froid !== null && froid <= 2) {
    alertes.push(
      `Température basse prévue (jusqu'à ${formatMesure(froid)} °C) : surveiller les cultures sensibles au froid.`,
    );
  }
  if (pluie !== null && pluie >= 30) {
    alertes.push(
      `Fortes précipitations possibles (jusqu'à ${formatMesure(pluie)} mm/jour) : vérifier le drainage et les accès aux parcelles.`,
    );
  }
  if (vent !== null && vent >= 50) {
    alertes.push(
      `Vent fort possible (jusqu'à ${formatMesure(vent)} km/h) : sécuriser les équipements et reporter les pulvérisations.`,
    );
  }
  return alertes;
}

/** YYYY-MM-DD as DD/MM/YYYY; any other text unchanged. */
export function formatDateFr(valeur: unknown): string {
  const date = texte(valeur);
  const parties = date.split('-');
  if (parties.length !== 3 || parties.some((partie) => partie === '')) return date;
  return `${parties[2]}/${parties[1]}/${parties[0]}`;
}

/** "Niamey · Tillabéri, Niger": the name, then the region and the country when present. */
export function libelleVille(ville: VilleMeteo): string {
  const admin1 = texte(ville.admin1);
  const country = texte(ville.country);
  return `${ville.name}${admin1 ? ` · ${admin1}` : ''}${country ? `, ${country}` : ''}`;
}

/** A search result's button: "Agadez · Agadez (Niger)". */
export function libelleResultat(ville: VilleMeteo): string {
  const admin1 = texte(ville.admin1);
  const country = texte(ville.country);
  return `${ville.name}${admin1 ? ` · ${admin1}` : ''}${country ? ` (${country})` : ''}`;
}

/** The places of a geocoding answer that have finite coordinates, in the service's order. */
export function resultatsRecherche(reponse: unknown): VilleMeteo[] {
  const resultats = champ(reponse, 'results');
  return Array.isArray(resultats) ? resultats.filter(estVilleMeteo) : [];
}
