// Weather, national dashboard, decision counters, advisor and forecasts, used as a new user would
// in headless Chromium. Every request to a host other than 127.0.0.1 is answered or refused
// inside the page: no test reaches the network.
import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page, Route } from 'playwright-core';
import { browserSuite, clickModule, openModule, readStorage, readStored } from './harness';

const CACHE = 'tivoro-meteo-cache-v1';
const VILLE = 'tivoro-meteo-ville-v1';

const suite = browserSuite();

type Reponse = { status?: number; corps: unknown } | 'refus' | 'silence';

interface Services {
  /** What the stand-in answers from now on. */
  repondre(reponse: Reponse): void;
  requetes: URL[];
}

/** Stands in for every outside host: the weather services answer what the test says, the rest is refused. */
async function services(context: BrowserContext, initiale: Reponse): Promise<Services> {
  let reponse = initiale;
  const requetes: URL[] = [];
  await context.route(
    (url) => url.hostname !== '127.0.0.1',
    async (route: Route) => {
      const url = new URL(route.request().url());
      requetes.push(url);
      const meteo = url.hostname === 'api.open-meteo.com' || url.hostname === 'geocoding-api.open-meteo.com';
      if (!meteo || reponse === 'refus') return route.abort('internetdisconnected');
      if (reponse === 'silence') return; // never answered
      await route.fulfill({
        status: reponse.status ?? 200,
        headers: { 'access-control-allow-origin': '*' },
        contentType: 'application/json',
        body: JSON.stringify(reponse.corps),
      });
    },
  );
  return { repondre: (nouvelle) => (reponse = nouvelle), requetes };
}

function prevision(max: number, min: number, pluie: number, vent: number) {
  return {
    latitude: 13.5,
    current: { temperature_2m: 33.4, relative_humidity_2m: 20, precipitation: 0, wind_speed_10m: 9, weather_code: 1 },
    daily: {
      time: ['2026-07-01', '2026-07-02', '2026-07-03'],
      weather_code: [0, 45, 95],
      temperature_2m_min: [min, 24, 25],
      temperature_2m_max: [30, max, 31],
      precipitation_sum: [0, 1, pluie],
      precipitation_probability_max: [0, 10, 90],
      wind_speed_10m_max: [vent, 10, 12],
    },
  };
}

const alertes = (page: Page) => page.locator('.meteoAlertes li').allTextContents();
const ligneErreur = (page: Page) => page.locator('.meteoPage [role="alert"]');
const miseAJour = (page: Page) => page.locator('.meteoMiseAJour');

describe('weather', () => {
  it('asks the forecast for Niamey, raises the alerts at their thresholds and keeps the answer whole', async () => {
    const { context, page } = await suite.open();
    const meteo = prevision(40, 2, 30, 50);
    const stand = await services(context, { corps: meteo });
    await openModule(page, 'Météo');
    await page.waitForFunction((cle) => localStorage.getItem(cle) !== null, CACHE);

    const [requete] = stand.requetes;
    expect(`${requete.origin}${requete.pathname}`).toBe('https://api.open-meteo.com/v1/forecast');
    expect([...requete.searchParams]).toEqual([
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
    const cache = JSON.parse((await readStored(page, CACHE)) ?? '');
    expect(Object.keys(cache)).toEqual(['ville', 'meteo', 'date']);
    expect(cache.meteo).toEqual(meteo);
    expect(cache.date).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(await readStored(page, VILLE)).toBeNull();

    await page.locator('.meteoAlertes li').first().waitFor();
    expect(await alertes(page)).toEqual([
      "Chaleur élevée prévue (jusqu'à 40 °C) : surveiller l'irrigation et limiter les travaux aux heures chaudes.",
      "Température basse prévue (jusqu'à 2 °C) : surveiller les cultures sensibles au froid.",
      "Fortes précipitations possibles (jusqu'à 30 mm/jour) : vérifier le drainage et les accès aux parcelles.",
      "Vent fort possible (jusqu'à 50 km/h) : sécuriser les équipements et reporter les pulvérisations.",
    ]);

    stand.repondre({ corps: prevision(39.9, 2.1, 29.9, 49.9) });
    const precedent = (await readStored(page, CACHE)) ?? '';
    await page.getByRole('button', { name: '↻ Actualiser la météo' }).click();
    await page.waitForFunction(([cle, avant]) => localStorage.getItem(cle) !== avant, [CACHE, precedent]);
    await page.getByText('Aucun seuil indicatif dépassé dans les prévisions disponibles.').waitFor();
    expect(await alertes(page)).toEqual([]);
  });

  it('shows the kept forecast offline and leaves it byte for byte after refused answers', async () => {
    const { context, page } = await suite.open();
    const stand = await services(context, { corps: prevision(41.26, 20, 0, 10) });
    await openModule(page, 'Météo');
    await page.waitForFunction((cle) => localStorage.getItem(cle) !== null, CACHE);
    const cache = await readStored(page, CACHE);
    await page.getByRole('cell', { name: '41,3 °C' }).waitFor();

    stand.repondre('refus');
    await openModule(page, 'Tableau de bord');
    await openModule(page, 'Météo');
    await ligneErreur(page).waitFor();
    expect(await ligneErreur(page).textContent()).toBe(
      'Connexion indisponible : Service météo injoignable. Dernières données enregistrées affichées ci-dessous.',
    );
    expect(await miseAJour(page).textContent()).toMatch(/ · DONNÉES EN CACHE$/);
    await page.getByRole('cell', { name: '41,3 °C' }).waitFor();

    for (const [reponse, texte] of [
      [{ status: 503, corps: {} }, 'Service météo indisponible (HTTP 503).'],
      [{ corps: { daily: { temperature_2m_max: [50] } } }, 'Réponse météo incomplète.'],
    ] as const) {
      stand.repondre(reponse);
      await page.getByRole('button', { name: '↻ Actualiser la météo' }).click();
      await page
        .getByText(`Connexion indisponible : ${texte} Dernières données enregistrées affichées ci-dessous.`)
        .waitFor();
      expect(await readStored(page, CACHE)).toBe(cache);
    }
  });

  it('gives a request up after 15 seconds and offers the reload again', async () => {
    const { context, page } = await suite.open();
    await services(context, 'silence');
    // The 15 seconds run from the screen's first frame: its own "Actualisation…" button is waited
    // for at once, with no round trip for the heading before it.
    await clickModule(page, 'Météo');
    await page.getByRole('button', { name: 'Actualisation…' }).waitFor();
    const debut = Date.now();
    await ligneErreur(page).waitFor({ timeout: 30_000 });
    expect(Date.now() - debut).toBeGreaterThanOrEqual(14_000);
    expect(await ligneErreur(page).textContent()).toBe(
      'Connexion indisponible : Le service météo n’a pas répondu dans les 15 secondes. Aucune prévision en cache.',
    );
    await page.getByRole('button', { name: '↻ Actualiser la météo' }).waitFor();
    expect(await readStorage(page)).toEqual({});
  });

  it('sends no one-letter search, and stores a place chosen offline whole', async () => {
    const { context, page } = await suite.open();
    const stand = await services(context, { corps: prevision(30, 20, 0, 10) });
    await openModule(page, 'Météo');
    await page.waitForFunction((cle) => localStorage.getItem(cle) !== null, CACHE);
    const recherche = page.getByRole('searchbox', { name: 'Rechercher une ville' });

    await recherche.fill('A');
    await recherche.press('Enter');
    await page.getByRole('status').filter({ hasText: 'Saisissez au moins deux caractères.' }).waitFor();
    expect(stand.requetes.filter((url) => url.hostname === 'geocoding-api.open-meteo.com')).toEqual([]);

    const agadez = {
      id: 2448083,
      name: 'Agadez',
      latitude: 16.97333,
      longitude: 7.99111,
      admin1: 'Agadez',
      country: 'Niger',
      population: 117770,
    };
    stand.repondre({ corps: { results: [agadez, { name: 'Sans coordonnées' }] } });
    await recherche.fill('Agadez');
    await page.getByRole('button', { name: 'Rechercher' }).click();
    const resultat = page.getByRole('button', { name: 'Agadez · Agadez (Niger)' });
    await resultat.waitFor();
    expect(await page.locator('.meteoResultats button').count()).toBe(1);
    expect([...stand.requetes.at(-1)!.searchParams]).toEqual([
      ['name', 'Agadez'],
      ['count', '8'],
      ['language', 'fr'],
      ['format', 'json'],
    ]);

    stand.repondre('refus');
    await resultat.click();
    await page.waitForFunction((cle) => localStorage.getItem(cle) !== null, VILLE);
    expect(JSON.parse((await readStored(page, VILLE)) ?? '')).toEqual(agadez);
    await ligneErreur(page).waitFor();
    expect(await miseAJour(page).textContent()).toMatch(
      / · DONNÉES EN CACHE · Attention : données conservées pour Niamey, et non Agadez$/,
    );
  });
});

const REGISTRES = {
  'tivoro-producteurs-v1': JSON.stringify([
    { id: 'p1', region: 'Tillabéri', commune: 'Kollo' },
    { id: 'p2', region: 'Dosso', commune: 'Gaya' },
  ]),
  'tivoro-exploitations-v1': JSON.stringify([
    { id: 'e1', region: 'Tillaberi', departement: 'Kollo', commune: 'Kollo', superficie: 4 },
    { id: 'e2', region: ' TILLABÉRI ', departement: 'Say', commune: 'Say', superficie: '1,5' },
  ]),
  'tivoro-recoltes-v1': JSON.stringify([
    { exploitationId: 'e1', culture: 'Mil', quantite: 100, unite: 'kg' },
    { exploitationId: 'e2', culture: 'Mil', quantite: 2, unite: 'tonnes' },
    { producteurId: 'p2', culture: 'mil', quantite: 40, unite: 'kg' },
  ]),
  'tivoro-stocks-v1': JSON.stringify([{ produit: 'Mil', quantite: 100, seuilAlerte: 85, unite: 'kg' }]),
  'tivoro-logistique-v1': '{}',
  'tivoro-qualite-v1': JSON.stringify([{ resultat: 'Non conforme' }, { resultat: 'Non conforme' }]),
  'tivoro-transformation-v1': JSON.stringify([
    { statut: 'En cours', produitFini: 'Farine', quantiteEntree: '100', quantiteSortie: '50', unite: 'kg' },
    { statut: 'Terminée', produitFini: 'Farine', quantiteEntree: '100', quantiteSortie: '100', unite: 'kg' },
  ]),
};

const texte = (page: Page, selecteur: string) => page.locator(selecteur).allTextContents();

describe('read-only analysis screens', () => {
  it('compute their figures from the stored registers and leave storage byte for byte', async () => {
    const { context, page } = await suite.open(REGISTRES);
    await services(context, 'refus');
    const avant = await readStorage(page);

    await openModule(page, 'Tableau national');
    await page.getByRole('row', { name: /^Tillabéri/ }).waitFor();
    expect(
      await page
        .getByRole('row', { name: /^Tillabéri/ })
        .locator('td')
        .allTextContents(),
    ).toEqual(['Tillabéri', '1', '2', '2', 'Données locales']);
    expect(await texte(page, '[aria-label="Récoltes par culture"] li span')).toEqual([
      'Mil · kg',
      'mil · kg',
      'Mil · tonnes',
    ]);
    await page.getByRole('combobox', { name: 'Région' }).selectOption('Tillabéri');
    await page.getByRole('combobox', { name: 'Département' }).selectOption('Kollo');
    await page.getByRole('combobox', { name: 'Commune' }).selectOption('Kollo');
    await page.getByRole('combobox', { name: 'Culture' }).selectOption('Mil');
    await page.getByText('Non ventilables par territoire').waitFor();
    for (const filiere of ['Élevage', 'Pisciculture', 'Fruits & légumes', 'Transformation', 'Agriculture']) {
      await page
        .getByRole('navigation', { name: 'Filières' })
        .getByRole('button')
        .filter({ has: page.locator(`strong:text-is("${filiere}")`) })
        .click();
    }
    await page.getByRole('button', { name: '↻ Actualiser / Réinitialiser' }).click();

    await openModule(page, 'Business Intelligence');
    await page
      .getByRole('row', { name: /^Logistique/ })
      .getByText('Format à vérifier')
      .waitFor();
    await page.getByText('75 %', { exact: true }).waitFor();
    for (const domaine of ['Production', 'Opérations', 'Organisation', 'Toutes']) {
      await page.getByRole('combobox', { name: 'Domaine' }).selectOption(domaine);
    }
    await page.getByRole('button', { name: '↻ Actualiser les indicateurs' }).click();

    await openModule(page, 'Conseiller Intelligent');
    await page.locator('[data-conseil]').first().waitFor();
    expect(
      await page.locator('[data-conseil]').evaluateAll((cartes) => cartes.map((c) => c.getAttribute('data-conseil'))),
    ).toEqual(['qualite-nc', 'trans-cours', 'trans-rendement']);
    for (const priorite of ['Urgent', 'Attention', 'Information', 'Toutes']) {
      await page.getByRole('combobox', { name: 'Priorité :' }).selectOption(priorite);
    }
    await page.getByRole('button', { name: '↻ Actualiser les conseils' }).click();

    await openModule(page, 'Prévisions');
    await page.getByRole('button', { name: '📦 Stocks', exact: true }).click();
    await page.getByRole('cell', { name: '80 ⚠️' }).waitFor();
    expect(await page.locator('tbody tr').first().locator('td').allTextContents()).toEqual([
      'MilSeuil : 85 kg',
      'kg',
      '100',
      '80 ⚠️',
      '100',
      '120',
    ]);
    await page.getByRole('slider', { name: 'Baisse pessimiste' }).fill('70');
    await page.getByRole('slider', { name: 'Hausse optimiste' }).fill('100');
    await page.getByRole('cell', { name: '200' }).waitFor();
    await page.getByRole('button', { name: '🏭 Transformation', exact: true }).click();
    await page.getByRole('button', { name: '🌾 Récoltes', exact: true }).click();
    await page.getByRole('button', { name: '↻ Actualiser les données' }).click();

    expect(await readStorage(page)).toEqual(avant);
  });
});
