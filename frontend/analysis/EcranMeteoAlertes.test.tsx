import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { EcranMeteoAlertes } from './EcranMeteoAlertes';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';

const CACHE = 'tivoro-meteo-cache-v1';
const VILLE = 'tivoro-meteo-ville-v1';

const NIAMEY = { name: 'Niamey', country: 'Niger', latitude: 13.5116, longitude: 2.1254 };
const AGADEZ = {
  id: 2448083,
  name: 'Agadez',
  latitude: 16.97333,
  longitude: 7.99111,
  admin1: 'Agadez',
  country: 'Niger',
};

function meteo(max: number) {
  return {
    current: {
      temperature_2m: 41.26,
      relative_humidity_2m: 18,
      precipitation: 0,
      wind_speed_10m: 14,
      weather_code: 3,
      time: '2026-07-01T14:00',
    },
    daily: {
      time: ['2026-07-01', '2026-07-02'],
      weather_code: [0, null],
      temperature_2m_min: [25, 26],
      temperature_2m_max: [max, 38],
      precipitation_sum: [0, 1],
      precipitation_probability_max: [10, 20],
      wind_speed_10m_max: [12, 15],
    },
  };
}

const cacheStocke = (ville: object, max: number) =>
  JSON.stringify({ ville, meteo: meteo(max), date: '2026-06-30T08:00:00.000Z' });

/** Answers each request with what `repondre` gives for its URL; a thrown error is a network failure. */
function services(repondre: (url: URL) => Response | Promise<Response>) {
  const urls: URL[] = [];
  vi.stubGlobal('fetch', async (url: string) => {
    urls.push(new URL(url));
    return repondre(new URL(url));
  });
  return urls;
}
const json = (corps: unknown, status = 200) => new Response(JSON.stringify(corps), { status });
const horsLigne = () => {
  throw new TypeError('Failed to fetch');
};

let stockage: StockageDeTest;
beforeEach(() => {
  stockage = installerStockageDeTest();
});
afterEach(() => {
  cleanup();
  installerStockage(null);
});

const boutonActualiser = () => screen.findByRole('button', { name: '↻ Actualiser la météo' });

describe('weather screen', () => {
  it('opens offline with nothing stored on Niamey, says so, and writes nothing', async () => {
    services(horsLigne);
    render(<EcranMeteoAlertes />);
    expect(screen.getByRole('heading', { name: 'Niamey, Niger' })).toBeTruthy();
    expect(screen.getByText('Coordonnées : 13,5°, 2,1°')).toBeTruthy();
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Connexion indisponible : Service météo injoignable. Aucune prévision en cache.',
    );
    expect(
      screen.getByText(
        'Aucune donnée météo disponible. Connectez-vous à Internet et cliquez sur « Actualiser la météo ».',
      ),
    ).toBeTruthy();
    expect(stockage.instantane()).toEqual({});
  });

  it('stores the answer whole with its place and an ISO date, then shows it', async () => {
    const urls = services(() => json(meteo(40)));
    render(<EcranMeteoAlertes />);
    await waitFor(() => expect(stockage.donnees.has(CACHE)).toBe(true));
    const cache = JSON.parse(stockage.donnees.get(CACHE) ?? '');
    expect(Object.keys(cache)).toEqual(['ville', 'meteo', 'date']);
    expect(cache.ville).toEqual({ ...NIAMEY, timezone: 'Africa/Niamey' });
    expect(cache.meteo).toEqual(meteo(40));
    expect(cache.date).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(urls).toHaveLength(1);
    expect(stockage.donnees.has(VILLE)).toBe(false);

    expect(await screen.findByText('41,3 °C')).toBeTruthy();
    expect(screen.getByText('Partiellement nuageux · Observation : 2026-07-01 à 14:00')).toBeTruthy();
    const lignes = screen
      .getAllByRole('row')
      .map((ligne) => [...(ligne as HTMLTableRowElement).cells].map((cellule) => cellule.textContent));
    expect(lignes).toEqual([
      ['Date', 'Conditions', 'Min.', 'Max.', 'Pluie', 'Prob. pluie', 'Vent max.'],
      ['01/07/2026', 'Ciel dégagé', '25 °C', '40 °C', '0 mm', '10 %', '12 km/h'],
      ['02/07/2026', 'Conditions variables', '26 °C', '38 °C', '1 mm', '20 %', '15 km/h'],
    ]);
    expect(screen.getByRole('listitem').textContent).toBe(
      "Chaleur élevée prévue (jusqu'à 40 °C) : surveiller l'irrigation et limiter les travaux aux heures chaudes.",
    );
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([
    { cas: 'an error status', reponse: () => json({}, 503), erreur: 'Service météo indisponible (HTTP 503).' },
    { cas: 'an answer without daily days', reponse: () => json({ daily: {} }), erreur: 'Réponse météo incomplète.' },
    {
      cas: 'a failure without a message',
      reponse: () => Promise.reject(new Error('')),
      erreur: 'Connexion météo impossible.',
    },
  ])('after $cas, keeps the stored forecast byte for byte and shows it as cached', async ({ reponse, erreur }) => {
    stockage = installerStockageDeTest({ [CACHE]: cacheStocke(NIAMEY, 39) });
    const avant = stockage.instantane();
    services(reponse);
    render(<EcranMeteoAlertes />);
    expect((await screen.findByRole('alert')).textContent).toBe(
      `Connexion indisponible : ${erreur} Dernières données enregistrées affichées ci-dessous.`,
    );
    expect(screen.getByText(/^Dernière mise à jour : .* · DONNÉES EN CACHE$/)).toBeTruthy();
    expect(screen.getByText('39 °C')).toBeTruthy();
    expect(stockage.instantane()).toEqual(avant);
  });

  it('ends as a failure with the storage text when the forecast cannot be stored, showing the previous one', async () => {
    stockage = installerStockageDeTest({ [CACHE]: cacheStocke(NIAMEY, 39) });
    stockage.refuser.add(CACHE);
    const avant = stockage.instantane();
    services(() => json(meteo(44)));
    render(<EcranMeteoAlertes />);
    expect((await screen.findByRole('alert')).textContent).toBe(
      "Connexion indisponible : Sauvegarde locale impossible. Vérifiez l'espace disponible. Dernières données enregistrées affichées ci-dessous.",
    );
    expect(screen.getByText('39 °C')).toBeTruthy();
    expect(screen.queryByText('44 °C')).toBeNull();
    expect(stockage.instantane()).toEqual(avant);
  });

  it.each([
    { cas: 'not JSON', place: '{', cache: 'null' },
    { cas: 'of another shape', place: '{"name":"Agadez"}', cache: '{"meteo":{},"date":"x"}' },
    { cas: 'an array', place: '[1]', cache: '[]' },
  ])('reads a stored place and cache $cas as absent', async ({ place, cache }) => {
    stockage = installerStockageDeTest({ [VILLE]: place, [CACHE]: cache });
    const urls = services(horsLigne);
    render(<EcranMeteoAlertes />);
    expect(screen.getByRole('heading', { name: 'Niamey, Niger' })).toBeTruthy();
    expect((await screen.findByRole('alert')).textContent).toMatch(/Aucune prévision en cache\.$/);
    expect(urls[0].searchParams.get('latitude')).toBe('13.5116');
    expect(stockage.instantane()).toEqual({ [VILLE]: place, [CACHE]: cache });
  });

  it('choosing a place offline stores it whole and warns that the forecast is another place’s', async () => {
    stockage = installerStockageDeTest({ [CACHE]: cacheStocke(NIAMEY, 39) });
    const urls = services((url) => (url.pathname === '/v1/search' ? json({ results: [AGADEZ] }) : horsLigne()));
    const user = userEvent.setup({ delay: null });
    render(<EcranMeteoAlertes />);
    await boutonActualiser();
    await user.type(screen.getByRole('searchbox', { name: 'Rechercher une ville' }), 'Agadez{Enter}');
    await user.click(await screen.findByRole('button', { name: 'Agadez · Agadez (Niger)' }));

    expect(JSON.parse(stockage.donnees.get(VILLE) ?? '')).toEqual(AGADEZ);
    expect(screen.getByRole('heading', { name: 'Agadez · Agadez, Niger' })).toBeTruthy();
    expect((screen.getByRole('searchbox') as HTMLInputElement).value).toBe('');
    expect(
      await screen.findByText(/· DONNÉES EN CACHE · Attention : données conservées pour Niamey, et non Agadez$/),
    ).toBeTruthy();
    await boutonActualiser();
    expect(urls.map((url) => [url.pathname, url.searchParams.get('latitude') ?? url.searchParams.get('name')])).toEqual(
      [
        ['/v1/forecast', '13.5116'],
        ['/v1/search', 'Agadez'],
        ['/v1/forecast', '16.97333'],
      ],
    );
  });

  it.each([
    { cas: 'a single letter', saisie: ' a ', reponse: null, message: 'Saisissez au moins deux caractères.' },
    {
      cas: 'results without coordinates',
      saisie: 'Zz',
      reponse: () => json({ results: [{ name: 'Zz', latitude: null, longitude: 1 }] }),
      message: 'Aucune ville trouvée.',
    },
    { cas: 'no result at all', saisie: 'Zz', reponse: () => json({}), message: 'Aucune ville trouvée.' },
    { cas: 'an error status', saisie: 'Zz', reponse: () => json({}, 500), message: 'Recherche indisponible.' },
    {
      cas: 'no network',
      saisie: 'Zz',
      reponse: horsLigne,
      message: 'Recherche impossible hors connexion. Réessayez lorsque le réseau est disponible.',
    },
    {
      cas: 'a body that is not JSON',
      saisie: 'Zz',
      reponse: () => new Response('<html>'),
      message: 'Recherche impossible hors connexion. Réessayez lorsque le réseau est disponible.',
    },
  ])('a search with $cas says "$message"', async ({ saisie, reponse, message }) => {
    const urls = services((url) => (url.pathname === '/v1/search' && reponse ? reponse() : horsLigne()));
    const user = userEvent.setup({ delay: null });
    render(<EcranMeteoAlertes />);
    await boutonActualiser();
    await user.type(screen.getByRole('searchbox', { name: 'Rechercher une ville' }), saisie);
    await user.click(screen.getByRole('button', { name: 'Rechercher' }));
    expect((await screen.findByRole('status')).textContent).toBe(message);
    expect(urls.filter((url) => url.pathname === '/v1/search')).toHaveLength(reponse ? 1 : 0);
    expect(stockage.instantane()).toEqual({});
  });

  it('disables the reload button while a load runs', async () => {
    let repondre: (reponse: Response) => void = () => undefined;
    const urls = services(() => new Promise<Response>((fin) => (repondre = fin)));
    render(<EcranMeteoAlertes />);
    const bouton = screen.getByRole('button', { name: 'Actualisation…' }) as HTMLButtonElement;
    expect(bouton.disabled).toBe(true);
    await waitFor(() => expect(urls).toHaveLength(1));
    repondre(json(meteo(30)));
    expect(((await boutonActualiser()) as HTMLButtonElement).disabled).toBe(false);
  });
});
