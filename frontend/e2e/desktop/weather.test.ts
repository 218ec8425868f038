// The weather screen in the real window: the test executable names a loopback stand-in for both
// weather services, the page fetches its forecast there, shows it and keeps it for offline use.
import { createServer, type Server } from 'node:http';
import { afterEach, describe, expect, it } from 'vitest';
import { DesktopApp, testExecutablePath } from './harness';

const PREVISION = {
  current: { temperature_2m: 41.26, relative_humidity_2m: 18, precipitation: 0, wind_speed_10m: 14, weather_code: 3 },
  daily: {
    time: ['2026-07-01', '2026-07-02'],
    weather_code: [0, 61],
    temperature_2m_min: [25, 26],
    temperature_2m_max: [40, 38],
    precipitation_sum: [0, 31],
    precipitation_probability_max: [10, 80],
    wind_speed_10m_max: [12, 15],
  },
};

interface Service {
  base: string;
  requetes: string[];
  close(): Promise<void>;
}

async function service(): Promise<Service> {
  const requetes: string[] = [];
  const server: Server = createServer((req, res) => {
    requetes.push(req.url ?? '');
    // The page's origin is the application's own scheme: the real services allow any origin too.
    res.writeHead(200, { 'content-type': 'application/json', 'access-control-allow-origin': '*' });
    res.end(JSON.stringify(PREVISION));
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : 0;
  return {
    base: `http://127.0.0.1:${port}`,
    requetes,
    close: () => new Promise((done) => server.close(() => done())),
  };
}

let app: DesktopApp | undefined;
let stub: Service | undefined;
afterEach(async () => {
  await app?.close();
  await stub?.close();
  app = stub = undefined;
});

const texteDeLaPage = 'return document.querySelector(".meteoPage")?.textContent ?? "";';

describe('weather in the real window', () => {
  it('loads a forecast from the stand-in, shows it and keeps it for offline use', async () => {
    stub = await service();
    const adresses = JSON.stringify({ prevision: stub.base, geocodage: stub.base });
    app = await DesktopApp.start({ executable: testExecutablePath(), env: { QUOREL_TEST_WEATHER: adresses } });
    await app.openModule('Météo');

    const cache = await app.waitFor<string>("return localStorage.getItem('tivoro-meteo-cache-v1');");
    const stocke = JSON.parse(cache) as { ville: { name: string }; meteo: unknown; date: string };
    expect(stocke.ville.name).toBe('Niamey');
    expect(stocke.meteo).toEqual(PREVISION);
    expect(stocke.date).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    const requete = new URL(stub.requetes[0], 'http://x');
    expect(requete.pathname).toBe('/v1/forecast');
    expect(requete.searchParams.get('latitude')).toBe('13.5116');

    await app.waitFor(`return document.querySelector('.meteoPage table')?.rows.length === 3;`);
    const page = await app.execute<string>(texteDeLaPage);
    expect(page).toContain('41,3 °C');
    expect(page).toContain('02/07/2026');
    expect(page).toContain("Fortes précipitations possibles (jusqu'à 31 mm/jour)");

    // The stand-in is gone: the next opening shows the kept forecast, marked as cached.
    await stub.close();
    stub = undefined;
    await app.restart();
    await app.openModule('Météo');
    await app.waitFor(`return document.querySelector('.meteoPage [role="alert"]') !== null;`, 30_000);
    const horsLigne = await app.execute<string>(texteDeLaPage);
    expect(horsLigne).toContain(' · DONNÉES EN CACHE');
    expect(horsLigne).toContain(
      'Connexion indisponible : Service météo injoignable. Dernières données enregistrées affichées ci-dessous.',
    );
    expect(horsLigne).toContain('41,3 °C');
    expect(await app.execute("return localStorage.getItem('tivoro-meteo-cache-v1');")).toBe(cache);
  });
});
