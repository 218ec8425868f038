import { describe, expect, it } from 'vitest';
import {
  alertesAgricoles,
  estCacheMeteo,
  estVilleMeteo,
  formatDateFr,
  formatMesure,
  libelleCodeMeteo,
  resultatsRecherche,
  texteEchecMeteo,
} from './meteo.rules';

const septJours = (valeur: number | null, autres: number) => [valeur, autres, autres, autres, autres, autres, autres];
function prevision(max: number | null, min: number | null, pluie: number | null, vent: number | null) {
  return {
    daily: {
      time: ['2026-07-01', '2026-07-02', '2026-07-03', '2026-07-04', '2026-07-05', '2026-07-06', '2026-07-07'],
      temperature_2m_max: septJours(max, 30),
      temperature_2m_min: septJours(min, 20),
      precipitation_sum: septJours(pluie, 0),
      wind_speed_10m_max: septJours(vent, 10),
    },
  };
}

describe('libelleCodeMeteo', () => {
  it.each([
    [0, 'Ciel dégagé'],
    [1, 'Partiellement nuageux'],
    [3, 'Partiellement nuageux'],
    [4, 'Conditions variables'],
    [45, 'Brouillard'],
    [48, 'Brouillard'],
    [50, 'Conditions variables'],
    [51, 'Pluie ou bruine'],
    [61, 'Pluie ou bruine'],
    [67, 'Pluie ou bruine'],
    [70, 'Conditions variables'],
    [71, 'Neige'],
    [77, 'Neige'],
    [80, 'Averses'],
    [82, 'Averses'],
    [85, 'Conditions variables'],
    [94, 'Conditions variables'],
    [95, 'Orage'],
    [99, 'Orage'],
    [null, 'Conditions variables'],
    [undefined, 'Conditions variables'],
    ['3', 'Conditions variables'],
  ])('code %s reads "%s"', (code, texte) => {
    expect(libelleCodeMeteo(code)).toBe(texte);
  });
});

describe('alertesAgricoles', () => {
  it('raises the four alerts at exactly 40, 2, 30 and 50, in the order heat, cold, rain, wind', () => {
    expect(alertesAgricoles(prevision(40, 2, 30, 50))).toEqual([
      "Chaleur élevée prévue (jusqu'à 40 °C) : surveiller l'irrigation et limiter les travaux aux heures chaudes.",
      "Température basse prévue (jusqu'à 2 °C) : surveiller les cultures sensibles au froid.",
      "Fortes précipitations possibles (jusqu'à 30 mm/jour) : vérifier le drainage et les accès aux parcelles.",
      "Vent fort possible (jusqu'à 50 km/h) : sécuriser les équipements et reporter les pulvérisations.",
    ]);
  });

  it('raises none at 39.9, 2.1, 29.9 and 49.9', () => {
    expect(alertesAgricoles(prevision(39.9, 2.1, 29.9, 49.9))).toEqual([]);
  });

  it('ignores entries that are not numbers and shows the extreme with one decimal', () => {
    const meteo = prevision(null, null, null, null);
    meteo.daily.temperature_2m_max = [null, 41.26, 30, 30, 30, 30, 30];
    expect(alertesAgricoles(meteo)).toEqual([
      "Chaleur élevée prévue (jusqu'à 41,3 °C) : surveiller l'irrigation et limiter les travaux aux heures chaudes.",
    ]);
  });

  it.each([
    { cas: 'no daily block', meteo: {} },
    { cas: 'an empty day list', meteo: { daily: { time: [], temperature_2m_max: [45] } } },
    { cas: 'a forecast that is not an object', meteo: 'texte' },
  ])('gives nothing for $cas', ({ meteo }) => {
    expect(alertesAgricoles(meteo)).toEqual([]);
  });
});

describe('display of figures and days', () => {
  it.each([
    [41.26, ' °C', '41,3 °C'],
    [13.5116, '', '13,5'],
    [0, ' mm', '0 mm'],
    [1234.5, ' km/h', '1\u202f234,5 km/h'],
    [undefined, ' °C', '—'],
    [null, ' %', '—'],
    ['12', ' %', '—'],
    [Number.NaN, ' %', '—'],
  ])('formatMesure(%s, "%s") is "%s"', (valeur, suffixe, attendu) => {
    expect(formatMesure(valeur, suffixe)).toBe(attendu);
  });

  it.each([
    ['2026-07-01', '01/07/2026'],
    ['2026-07', '2026-07'],
    ['2026--01', '2026--01'],
    ['hier', 'hier'],
  ])('formatDateFr(%s) is %s', (date, attendu) => {
    expect(formatDateFr(date)).toBe(attendu);
  });
});

describe('shapes accepted from storage and from the services', () => {
  const ville = { name: 'Agadez', latitude: 16.97, longitude: 7.99 };
  it.each([
    { valeur: ville, attendu: true },
    { valeur: { ...ville, latitude: '16.97' }, attendu: false },
    { valeur: { ...ville, name: undefined }, attendu: false },
    { valeur: [ville], attendu: false },
    { valeur: null, attendu: false },
  ])('a place $valeur is accepted: $attendu', ({ valeur, attendu }) => {
    expect(estVilleMeteo(valeur)).toBe(attendu);
  });

  it.each([
    { valeur: { ville, meteo: {}, date: '2026-07-01T10:00:00.000Z' }, attendu: true },
    { valeur: { meteo: {}, date: '2026-07-01T10:00:00.000Z' }, attendu: false },
    { valeur: { ville, meteo: [], date: '2026-07-01T10:00:00.000Z' }, attendu: false },
    { valeur: { ville, meteo: {}, date: 3 }, attendu: false },
  ])('a cache is accepted: $attendu', ({ valeur, attendu }) => {
    expect(estCacheMeteo(valeur)).toBe(attendu);
  });

  it('keeps the search results with finite coordinates, in the service order', () => {
    const reponse = {
      results: [
        ville,
        { name: 'Sans', latitude: null, longitude: 2 },
        { name: 'Zinder', latitude: 13.8, longitude: 8.98 },
      ],
    };
    expect(resultatsRecherche(reponse).map((r) => r.name)).toEqual(['Agadez', 'Zinder']);
    expect(resultatsRecherche({})).toEqual([]);
  });
});

describe('texteEchecMeteo', () => {
  it.each([
    { cas: 'WebKit offline', erreur: new TypeError('Load failed'), texte: 'Service météo injoignable.' },
    { cas: 'Chromium offline', erreur: new TypeError('Failed to fetch'), texte: 'Service météo injoignable.' },
    {
      cas: 'the time limit',
      erreur: new DOMException('The operation was aborted.', 'AbortError'),
      texte: 'Le service météo n’a pas répondu dans les 15 secondes.',
    },
    {
      cas: 'a body that is not JSON',
      erreur: new SyntaxError("JSON Parse error: Unrecognized token '<'"),
      texte: 'Réponse météo illisible.',
    },
    {
      cas: 'a failure of its own',
      erreur: new Error('Service météo indisponible (HTTP 503).'),
      texte: 'Service météo indisponible (HTTP 503).',
    },
    { cas: 'a text', erreur: 'Réponse météo incomplète.', texte: 'Réponse météo incomplète.' },
    { cas: 'no message', erreur: new Error(''), texte: 'Connexion météo impossible.' },
  ])('tells $cas in French', ({ erreur, texte }) => {
    expect(texteEchecMeteo(erreur)).toBe(texte);
  });
});
