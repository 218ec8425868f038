import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ecrirePack, lirePack, listerPacks, nouvelleClePack } from './fonds.store';
import { useFondsCartographiques } from './useFondsCartographiques';

const point = (lon: number, lat: number, nom = 'p') => ({
  type: 'Feature',
  geometry: { type: 'Point', coordinates: [lon, lat] },
  properties: { name: nom },
});
const fichier = (contenu: unknown, nom = 'fond.geojson') =>
  new File([typeof contenu === 'string' ? contenu : JSON.stringify(contenu)], nom, { type: 'application/json' });
const collection = (...features: unknown[]) => ({ type: 'FeatureCollection', features });

beforeEach(() => {
  // A fresh, empty browser database for every test.
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
});
afterEach(() => {
  vi.restoreAllMocks();
});

/** Mounts the store and waits until its start-up reads have listed `packs` packs (or failed). */
async function monter(packs = 0) {
  const rendu = renderHook(() => useFondsCartographiques());
  await act(async () => {
    await new Promise((fini) => setTimeout(fini, 20));
  });
  await waitFor(() =>
    expect(rendu.result.current.packs.length === packs || rendu.result.current.error !== '').toBe(true),
  );
  return rendu;
}

/** Every key of the store with its record, as the database holds them. */
async function contenuBase() {
  const packs = await listerPacks();
  return Promise.all(packs.map(async ({ id }) => [id, await lirePack(id)] as const));
}

describe('pack keys', () => {
  it('are "pack:", the time in base 36, ":" and up to six random characters', () => {
    expect(nouvelleClePack(Date.UTC(2025, 0, 1), () => 0.123456789)).toMatch(/^pack:[0-9a-z]{8}:[0-9a-z]{1,6}$/);
    expect(nouvelleClePack(36 ** 7, () => 0.5)).toBe('pack:10000000:i');
  });
});

describe('importing a pack', () => {
  it('keeps the usable features as they stood under a new key, makes it active, and writes no local storage', async () => {
    const { result } = await monter();
    const hors = point(200, 13, 'hors');
    const document = collection(point(2.1, 13.5, 'a'), hors, point(2.2, 13.6, 'b'));
    await act(() => result.current.importFile(fichier(document, 'villages.geojson')));

    const stocke = await contenuBase();
    expect(stocke).toHaveLength(1);
    const [cle, pack] = stocke[0];
    expect(cle).toMatch(/^pack:[0-9a-z]{8}:[0-9a-z]{0,6}$/);
    expect(pack).toEqual({ name: 'villages.geojson', features: [point(2.1, 13.5, 'a'), point(2.2, 13.6, 'b')] });
    expect(result.current.activeId).toBe(cle);
    expect(result.current.name).toBe('villages.geojson');
    expect(result.current.features).toHaveLength(2);
    expect(result.current.bounds).toEqual([2.1, 13.5, 2.2, 13.6]);
    expect(result.current.packs).toEqual([{ id: cle, name: 'villages.geojson' }]);
    expect(result.current.error).toBe('');
    expect(localStorage.length).toBe(0);
  });

  it('makes two packs of the same file imported twice', async () => {
    const { result } = await monter();
    await act(() => result.current.importFile(fichier(collection(point(2, 13)))));
    await act(() => result.current.importFile(fichier(collection(point(2, 13)))));
    const cles = result.current.packs.map((p) => p.id);
    expect(new Set(cles).size).toBe(2);
    expect(result.current.activeId).toBe(cles[1]);
  });

  it.each([
    {
      nom: 'one byte over 12 MB',
      fichier: () => fichier(' '.repeat(12 * 1024 * 1024 + 1)),
      erreur: 'Fichier trop volumineux (12 Mo maximum). Utiliser un GeoJSON simplifié.',
    },
    { nom: 'a number', fichier: () => fichier('42'), erreur: 'GeoJSON invalide.' },
    {
      nom: 'no usable feature',
      fichier: () => fichier(collection(point(200, 13))),
      erreur: 'Aucun objet géographique valide dans ce fichier.',
    },
  ])('refuses $nom with its text and stores nothing', async ({ fichier: faire, erreur }) => {
    const { result } = await monter();
    await act(() => result.current.importFile(faire()));
    expect(result.current.error).toBe(erreur);
    expect(await listerPacks()).toEqual([]);
  });

  it("gives the JSON reader's own message for a file that is not JSON", async () => {
    const { result } = await monter();
    await act(() => result.current.importFile(fichier('{"type": ')));
    let attendu = '';
    try {
      JSON.parse('{"type": ');
    } catch (erreur) {
      attendu = (erreur as Error).message;
    }
    expect(result.current.error).toBe(attendu);
  });

  it('puts the database’s own message when it cannot be opened, or "Import impossible." without one', async () => {
    const { result } = await monter();
    const ouvrir = vi.spyOn(indexedDB, 'open').mockImplementation(() => {
      throw new DOMException('Base verrouillée', 'InvalidStateError');
    });
    await act(() => result.current.importFile(fichier(collection(point(2, 13)))));
    expect(result.current.error).toBe('Base verrouillée');
    ouvrir.mockImplementation(() => {
      throw new DOMException('', 'InvalidStateError');
    });
    await act(() => result.current.importFile(fichier(collection(point(2, 13)))));
    expect(result.current.error).toBe('Import impossible.');
  });
});

describe('starting, choosing and removing', () => {
  async function deuxPacks() {
    await ecrirePack('pack:a0000001:x', { name: 'ancien.geojson', features: [point(1, 10)] });
    await ecrirePack('pack:a0000002:y', { name: 'recent.geojson', features: [point(2, 11)] });
  }

  it('starts with "principal" active and no base map when no historical record exists', async () => {
    await deuxPacks();
    const { result } = await monter(2);
    expect(result.current.activeId).toBe('principal');
    expect(result.current.features).toEqual([]);
    expect(result.current.bounds).toBeNull();
    expect(result.current.packs.map((p) => p.name)).toEqual(['ancien.geojson', 'recent.geojson']);
  });

  it('lists the historical record after the imported packs and shows it at start', async () => {
    await ecrirePack('principal', { name: 'Fond Zinder', features: [point(9, 13.8)] });
    await deuxPacks();
    await ecrirePack('autre-cle', { name: 'ignoré', features: [] });
    const { result } = await monter(3);
    expect(result.current.packs.map((p) => p.id)).toEqual(['pack:a0000001:x', 'pack:a0000002:y', 'principal']);
    expect(result.current.name).toBe('Fond Zinder');
  });

  it('refuses a pack that is not listed, and a listed one that is gone', async () => {
    await deuxPacks();
    const { result } = await monter(2);
    await act(() => result.current.selectPack('pack:zzz:1'));
    expect(result.current.error).toBe('Pack introuvable.');
    await ecrirePack('pack:a0000001:x', null);
    await act(() => result.current.selectPack('pack:a0000001:x'));
    expect(result.current.error).toBe('Pack introuvable.');
    expect(result.current.activeId).toBe('principal');
  });

  it('falls back to the oldest remaining pack, then to none with "principal"', async () => {
    await deuxPacks();
    const { result } = await monter(2);
    await act(() => result.current.selectPack('pack:a0000002:y'));
    expect(result.current.name).toBe('recent.geojson');

    await act(() => result.current.clear());
    expect(result.current.activeId).toBe('pack:a0000001:x');
    expect(result.current.name).toBe('ancien.geojson');

    await act(() => result.current.clear());
    expect(result.current.activeId).toBe('principal');
    expect(result.current.features).toEqual([]);
    expect(result.current.packs).toEqual([]);
    expect(await listerPacks()).toEqual([]);
  });

  it('falls back to the historical record when it exists', async () => {
    await ecrirePack('principal', { name: 'Fond Zinder', features: [point(9, 13.8)] });
    await deuxPacks();
    const { result } = await monter(3);
    await act(() => result.current.selectPack('pack:a0000001:x'));
    await act(() => result.current.clear());
    expect(result.current.activeId).toBe('principal');
    expect(result.current.name).toBe('Fond Zinder');
  });

  it('protects "principal", also when no historical record exists', async () => {
    await deuxPacks();
    const { result } = await monter(2);
    await act(() => result.current.clear());
    expect(result.current.error).toBe('Le fond historique est protégé. Importez un nouveau pack pour changer de fond.');
    expect(await listerPacks()).toHaveLength(2);
  });

  it('says the packs cannot be read when the database does not open at start, and a removal fails in its words', async () => {
    await deuxPacks();
    const ouvrir = vi.spyOn(indexedDB, 'open').mockImplementation(() => {
      throw new DOMException('refus', 'SecurityError');
    });
    const { result } = await monter(2);
    expect(result.current.error).toBe('Lecture des fonds hors ligne impossible.');
    expect(result.current.packs).toEqual([]);

    ouvrir.mockRestore();
    await act(() => result.current.selectPack('principal'));
    expect(result.current.error).toBe('Pack introuvable.');
  });

  it('says "Retrait du pack impossible." when the removal fails, and keeps the pack', async () => {
    await deuxPacks();
    const { result } = await monter(2);
    await act(() => result.current.selectPack('pack:a0000001:x'));
    vi.spyOn(indexedDB, 'open').mockImplementation(() => {
      throw new DOMException('refus', 'SecurityError');
    });
    await act(() => result.current.clear());
    expect(result.current.error).toBe('Retrait du pack impossible.');
    expect(result.current.activeId).toBe('pack:a0000001:x');
  });
});

describe('overlays', () => {
  it('lay packs over the active one and widen the combined bounds, except the active pack itself', async () => {
    await ecrirePack('pack:a0000001:x', { name: 'ouest.geojson', features: [point(1, 10)] });
    await ecrirePack('pack:a0000002:y', { name: 'est.geojson', features: [point(5, 14)] });
    const { result } = await monter(2);
    await act(() => result.current.selectPack('pack:a0000001:x'));
    await act(() => result.current.toggleOverlay('pack:a0000002:y', true));
    expect([...result.current.overlays.keys()]).toEqual(['pack:a0000002:y']);
    expect(result.current.bounds).toEqual([1, 10, 1, 10]);
    expect(result.current.combinedBounds).toEqual([1, 10, 5, 14]);

    await act(() => result.current.selectPack('pack:a0000002:y'));
    expect(result.current.overlays.has('pack:a0000002:y')).toBe(true);
    expect(result.current.combinedBounds).toEqual([5, 14, 5, 14]);

    await act(() => result.current.toggleOverlay('pack:a0000002:y', false));
    expect(result.current.overlays.size).toBe(0);
  });

  it('says "Pack introuvable." for a pack that is gone', async () => {
    const { result } = await monter();
    await act(() => result.current.toggleOverlay('pack:a0000009:z', true));
    expect(result.current.error).toBe('Pack introuvable.');
  });
});
