// The offline map in the real window: a base-map pack lives in the web view's browser database
// and is still there after the application is closed and started again.
import { afterEach, describe, expect, it } from 'vitest';
import { DesktopApp } from './harness';

let app: DesktopApp | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
});

const STATUT_PACK = "return document.querySelector('.sigStatutPack')?.textContent ?? '';";
const statutEst = (texte: string) =>
  `return (document.querySelector('.sigStatutPack')?.textContent ?? '') === ${JSON.stringify(texte)};`;

async function ouvrirCarte(lance: DesktopApp): Promise<void> {
  await lance.openModule('Carte SIG');
  await lance.waitFor("return document.querySelector('svg.sigCarte') !== null;");
}

describe('base-map packs in the desktop window', () => {
  it('keeps an imported pack across a restart, listed and ready to be shown', async () => {
    app = await DesktopApp.start();
    await ouvrirCarte(app);
    const pack = {
      type: 'FeatureCollection',
      features: [
        { type: 'Feature', geometry: { type: 'Point', coordinates: [2.1, 13.5] }, properties: { name: 'Gidan Ieda' } },
        { type: 'Feature', geometry: { type: 'Point', coordinates: [2.2, 13.6] }, properties: { name: 'Kollo' } },
      ],
    };
    // The file goes through the page's own file control, as one chosen in the picker.
    await app.execute(
      `const champ = [...document.querySelectorAll('label.sigFichier')]
         .find((l) => l.textContent.includes('Ajouter un pack GeoJSON local')).querySelector('input');
       const choix = new DataTransfer();
       choix.items.add(new File([arguments[0]], 'villages.geojson', { type: 'application/json' }));
       champ.files = choix.files;
       champ.dispatchEvent(new Event('change', { bubbles: true }));`,
      JSON.stringify(pack),
    );
    await app.waitFor(statutEst('2 objets cartographiques chargés · villages.geojson'));

    await app.restart();
    await ouvrirCarte(app);
    const choix = await app.waitFor<string[]>(
      `const options = document.querySelectorAll('select[aria-label="Choisir un pack cartographique"] option');
       return options.length > 0 && [...options].map((o) => o.textContent);`,
    );
    expect(choix).toEqual(['', 'villages.geojson']);
    expect(await app.execute(STATUT_PACK)).toBe('Aucun fond cartographique installé');

    await app.execute(
      `const liste = document.querySelector('select[aria-label="Choisir un pack cartographique"]');
       liste.value = liste.options[1].value;
       liste.dispatchEvent(new Event('change', { bubbles: true }));`,
    );
    await app.waitFor(statutEst('2 objets cartographiques chargés · villages.geojson'));
    expect(await app.execute('return Object.keys(localStorage);')).toEqual([]);
  });
});
