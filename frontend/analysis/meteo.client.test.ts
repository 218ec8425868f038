import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  adressesMeteo,
  demanderPrevision,
  demanderVilles,
  oublierAdressesMeteo,
  urlPrevision,
  urlRecherche,
} from './meteo.client';
import { villeMeteoParDefaut } from './meteo.rules';

afterEach(() => {
  oublierAdressesMeteo();
  Reflect.deleteProperty(window, '__TIVORO_QUOREL__');
  vi.useRealTimers();
});

const requete = (url: string) => [...new URL(url).searchParams];

describe('the requests', () => {
  it('asks the forecast for the place with the query keys in order', () => {
    const url = urlPrevision('https://api.open-meteo.com', villeMeteoParDefaut);
    expect(url.startsWith('https://api.open-meteo.com/v1/forecast?')).toBe(true);
    expect(requete(url)).toEqual([
      ['latitude', '13.5116'],
      ['longitude', '2.1254'],
      ['current', 'temperature_2m,relative_humidity_2m,precipitation,wind_speed_10m,weather_code'],
      [
        'daily',
        'temperature_2m_max,temperature_2m_min,precipitation_sum,precipitation_probability_max,wind_speed_10m_max,weather_code',
      ],
      ['timezone', 'auto'],
      ['forecast_days', '7'],
    ]);
  });

  it('searches the trimmed name, encoded', () => {
    const url = urlRecherche('https://geocoding-api.open-meteo.com', '  Birni N’Konni & co ');
    expect(url.startsWith('https://geocoding-api.open-meteo.com/v1/search?')).toBe(true);
    expect(requete(url)).toEqual([
      ['name', 'Birni N’Konni & co'],
      ['count', '8'],
      ['language', 'fr'],
      ['format', 'json'],
    ]);
  });

  it('refuses by default: no test reaches the network', async () => {
    await expect(demanderPrevision(villeMeteoParDefaut)).rejects.toThrow('Réseau indisponible pendant les tests');
  });

  it('gives a request up after 15 seconds, and not before', async () => {
    vi.useFakeTimers();
    let signal: AbortSignal | undefined;
    vi.stubGlobal('fetch', (_url: string, init: RequestInit) => {
      signal = init.signal ?? undefined;
      return new Promise((_resolve, reject) => signal?.addEventListener('abort', () => reject(signal?.reason)));
    });
    const demande = demanderPrevision(villeMeteoParDefaut);
    const echec = expect(demande).rejects.toHaveProperty('name', 'AbortError');
    await vi.advanceTimersByTimeAsync(14_999);
    expect(signal?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await echec;
  });
});

describe('the base addresses', () => {
  function pont(invoke: (nom: string) => Promise<unknown>) {
    const appels: string[] = [];
    Object.defineProperty(window, '__TIVORO_QUOREL__', {
      configurable: true,
      value: {
        invoke: (nom: string) => {
          appels.push(nom);
          return invoke(nom);
        },
        registerCallback: () => 1,
        unregisterCallback: () => undefined,
      },
    });
    return appels;
  }

  it('are the services themselves outside the host', async () => {
    await expect(adressesMeteo()).resolves.toEqual({
      prevision: 'https://api.open-meteo.com',
      geocodage: 'https://geocoding-api.open-meteo.com',
    });
  });

  it('are the services themselves when the host refuses to name others, asked once', async () => {
    const appels = pont(() => Promise.reject('Command test_weather_endpoints not found'));
    await adressesMeteo();
    await expect(adressesMeteo()).resolves.toEqual({
      prevision: 'https://api.open-meteo.com',
      geocodage: 'https://geocoding-api.open-meteo.com',
    });
    expect(appels).toEqual(['test_weather_endpoints']);
  });

  it('are those the test host names, used by both requests', async () => {
    pont(() => Promise.resolve({ prevision: 'http://127.0.0.1:9001', geocodage: 'http://127.0.0.1:9002' }));
    const urls: string[] = [];
    vi.stubGlobal('fetch', (url: string) => {
      urls.push(url);
      return Promise.resolve(new Response('{"daily":{"time":[]}}'));
    });
    await demanderPrevision(villeMeteoParDefaut);
    await demanderVilles('Agadez');
    expect(urls.map((url) => url.slice(0, url.indexOf('?')))).toEqual([
      'http://127.0.0.1:9001/v1/forecast',
      'http://127.0.0.1:9002/v1/search',
    ]);
  });
});
