// The two weather services: a forecast by coordinates and a place search by name, each a GET
// without key or headers, given up after 15 seconds.
import { champ, texte } from '../data/champs';
import { estDansLeShell, invoke } from '../data/bridge';
import { failure, success, type Result } from '../data/resultat';
import type { VilleMeteo } from '../data/typesMeteo';

export interface AdressesMeteo {
  prevision: string;
  geocodage: string;
}

/** The services' base addresses: the only ones the shipped application knows. */
export const ADRESSES_METEO: AdressesMeteo = Object.freeze({
  prevision: 'https://api.open-meteo.com',
  geocodage: 'https://geocoding-api.open-meteo.com',
});

export const DELAI_METEO_MS = 15_000;

// Only the host's test executable answers this command, with loopback stand-ins for the services;
// the release host refuses it, and outside the host it is not asked.
const COMMANDE_ADRESSES_DE_TEST = 'test_weather_endpoints';
let adresses: Promise<AdressesMeteo> | null = null;

function adressesDeTest(reponse: unknown): AdressesMeteo | null {
  const prevision = texte(champ(reponse, 'prevision'));
  const geocodage = texte(champ(reponse, 'geocodage'));
  return prevision && geocodage ? { prevision, geocodage } : null;
}

export function adressesMeteo(): Promise<AdressesMeteo> {
  adresses ??= estDansLeShell()
    ? invoke(COMMANDE_ADRESSES_DE_TEST).then(
        (reponse) => adressesDeTest(reponse) ?? ADRESSES_METEO,
        () => ADRESSES_METEO,
      )
    : Promise.resolve(ADRESSES_METEO);
  return adresses;
}

/** Test seam: forgets the addresses asked of the host. */
export function oublierAdressesMeteo(): void {
  adresses = null;
}

interface Reponse {
  ok: boolean;
  status: number;
  corps: string;
}

async function obtenir(url: string): Promise<Reponse> {
  const controleur = new AbortController();
  const minuterie = setTimeout(() => controleur.abort(), DELAI_METEO_MS);
  try {
    // The body is read inside the time limit too: an answer that stops halfway also ends.
    const reponse = await fetch(url, { signal: controleur.signal });
    return { ok: reponse.ok, status: reponse.status, corps: await reponse.text() };
  } finally {
    clearTimeout(minuterie);
  }
}

export function urlPrevision(base: string, ville: Pick<VilleMeteo, 'latitude' | 'longitude'>): string {
  const requete = new URLSearchParams([
    ['latitude', String(ville.latitude)],
    ['longitude', String(ville.longitude)],
    ['current', 'temperature_2m,relative_humidity_2m,precipitation,wind_speed_10m,weather_code'],
    [
      'daily',
      'temperature_2m_max,temperature_2m_min,precipitation_sum,precipitation_probability_max,wind_speed_10m_max,weather_code',
    ],
    ['timezone', 'auto'],
    ['forecast_days', '7'],
  ]);
  return `${base}/v1/forecast?${requete}`;
}

export function urlRecherche(base: string, recherche: string): string {
  const requete = new URLSearchParams([
    ['name', recherche.trim()],
    ['count', '8'],
    ['language', 'fr'],
    ['format', 'json'],
  ]);
  return `${base}/v1/search?${requete}`;
}

/** The whole forecast answer; a failure is an Error whose message the screen shows. */
export async function demanderPrevision(ville: VilleMeteo): Promise<Record<string, unknown>> {
  const { prevision } = await adressesMeteo();
  const reponse = await obtenir(urlPrevision(prevision, ville));
  if (!reponse.ok) throw new Error(`Service météo indisponible (HTTP ${reponse.status}).`);
  const meteo: unknown = JSON.parse(reponse.corps);
  if (!Array.isArray(champ(champ(meteo, 'daily'), 'time'))) throw new Error('Réponse météo incomplète.');
  // An answer with a "daily" block is an object.
  return meteo as Record<string, unknown>;
}

/** The geocoding answer; refused, whether the service refused (`indisponible`) or could not be reached. */
export type RechercheVille = Result<unknown, { indisponible: boolean }>;

export async function demanderVilles(recherche: string): Promise<RechercheVille> {
  try {
    const { geocodage } = await adressesMeteo();
    const reponse = await obtenir(urlRecherche(geocodage, recherche));
    if (!reponse.ok) return { ...failure('Recherche indisponible.'), indisponible: true };
    return success(JSON.parse(reponse.corps) as unknown);
  } catch {
    return {
      ...failure('Recherche impossible hors connexion. Réessayez lorsque le réseau est disponible.'),
      indisponible: false,
    };
  }
}
