import { afterEach, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { compterLiaisonsParcelle } from './parcelles.store';

afterEach(() => installerStockage(null));

it.each([
  { cas: 'a named crop', culture: { culture: 'Mil' }, crops: 1 },
  { cas: 'a crop whose name is empty', culture: { culture: '' }, crops: 0 },
  { cas: 'a crop whose name is null', culture: { culture: null }, crops: 0 },
  { cas: 'a crop without a name', culture: {}, crops: 0 },
])('counts $cas as the crops screen shows it', ({ culture, crops }) => {
  const stocke = JSON.stringify([{ id: 'c1', parcelleId: 'pa1', ...culture }]);
  const stockage = installerStockageDeTest({ 'tivoro-cultures-v1': stocke });
  expect(compterLiaisonsParcelle('pa1', 'refus')).toEqual({ ok: true, value: { crops, harvests: 0 } });
  expect(stockage.instantane()).toEqual({ 'tivoro-cultures-v1': stocke });
});
