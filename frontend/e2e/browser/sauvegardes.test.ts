// The backup panel in a plain browser: backups are downloads, no automatic backup is made, and a
// picked backup replaces every entry after a downloaded safety copy, then the page reloads.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import type { Download, Page } from 'playwright-core';
import { browserSuite, openModule, readStorage } from './harness';

const suite = browserSuite();

const PRODUCTEURS = JSON.stringify([
  { id: 'p1', code: 'PRO-0001', nom: 'Issa', prenom: 'Awa' },
  { id: 'p2', code: 'PRO-0002', nom: 'Garba', prenom: 'Hawa' },
]);
const JOUR_MS = 86_400_000;

async function ouvrirParametres(stocke: Record<string, string>): Promise<Page> {
  const { page } = await suite.open(stocke);
  await openModule(page, 'Paramètres');
  await page.getByRole('heading', { name: '💾 Données et sauvegardes' }).waitFor();
  return page;
}

const contenu = async (telechargement: Download) => JSON.parse(readFileSync(await telechargement.path(), 'utf8'));

/** A backup file as the system writes it, its control computed here. */
function fichierDeSauvegarde(donnees: Record<string, string>) {
  const controle = createHash('sha256').update(JSON.stringify(donnees), 'utf8').digest('hex');
  const document = {
    format: 'tivoro-sauvegarde',
    versionFormat: 1,
    produit: { id: 'agriculture', nom: 'TIVORO Quorel', version: '2.1.5' },
    creeLe: '2026-03-10T08:15:02.123Z',
    enregistrements: 0,
    controle,
    donnees,
  };
  return { name: 'ma-sauvegarde.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(document)) };
}

describe('backups in a plain browser', () => {
  it('"Sauvegarder maintenant" downloads the backup and says where; no automatic backup is made', async () => {
    const page = await ouvrirParametres({ 'tivoro-producteurs-v1': PRODUCTEURS });
    expect(await readStorage(page)).toEqual({ 'tivoro-producteurs-v1': PRODUCTEURS });

    const attendu = page.waitForEvent('download');
    await page.getByRole('button', { name: '💾 Sauvegarder maintenant' }).click();
    const telechargement = await attendu;
    const nom = telechargement.suggestedFilename();
    expect(nom).toMatch(/^sauvegarde-agriculture-\d{4}-\d\d-\d\d-\d{6}\.json$/);
    const sauvegarde = await contenu(telechargement);
    expect(sauvegarde.donnees).toEqual({ 'tivoro-producteurs-v1': PRODUCTEURS });

    const message = page.getByRole('status').filter({ hasText: 'Sauvegarde terminée' });
    expect(await message.textContent()).toBe(
      `Sauvegarde terminée : 2 enregistrement(s) dans « Téléchargements du navigateur / ${nom} ».`,
    );
    expect(await readStorage(page)).toEqual({
      'tivoro-producteurs-v1': PRODUCTEURS,
      'tivoro-sauvegarde-derniere': sauvegarde.creeLe,
    });
  });

  it('shows the last backup orange when there is none or it is 8 days old, green at 7 days 23 hours', async () => {
    const page = await ouvrirParametres({});
    const couleur = () =>
      page
        .getByText('Dernière sauvegarde', { exact: true })
        .locator('xpath=..')
        .locator('strong')
        .evaluate((e) => getComputedStyle(e).color);
    expect(await couleur()).toBe('rgb(168, 91, 19)');
    for (const { age, attendue } of [
      { age: 7 * JOUR_MS + 23 * 3_600_000, attendue: 'rgb(8, 116, 69)' },
      { age: 8 * JOUR_MS, attendue: 'rgb(168, 91, 19)' },
    ]) {
      await page.evaluate(
        (iso) => localStorage.setItem('tivoro-sauvegarde-derniere', iso),
        new Date(Date.now() - age).toISOString(),
      );
      // The panel reads the last backup when it is mounted.
      await openModule(page, 'Tableau de bord');
      await openModule(page, 'Paramètres');
      expect(await couleur()).toBe(attendue);
    }
  });
});

describe('restoring in a plain browser', () => {
  const TENUE = { 'tivoro-sauvegarde-derniere-auto': '2026-03-01', 'tivoro-sauvegarde-auto-active': 'non' };
  const AVANT = {
    'tivoro-producteurs-v1': PRODUCTEURS,
    'tivoro-stocks-v1': '[{"id":"s1","produit":"Mil"}]',
    'tivoro-ancienne-cle': 'texte libre',
  };

  it('downloads a safety copy, replaces every entry but the bookkeeping, and reloads 1.5 s later', async () => {
    const page = await ouvrirParametres({ ...AVANT, ...TENUE });
    const donnees = {
      'tivoro-producteurs-v1': '[{"id":"p7","nom":"Sani"}]',
      'tivoro-nouvelle-cle': 'é€ "q" \\ ligne\nsuite\tfin',
      'tivoro-sauvegarde-auto-active': 'oui',
    };
    await page.getByLabel('Fichier de sauvegarde').setInputFiles(fichierDeSauvegarde(donnees));
    await page.getByText('Restaurer cette sauvegarde ?').waitFor();

    // What the panel shows once the restore is done, noted as it happens: it lasts only until the reload.
    await page.evaluate(() => {
      new MutationObserver((_, observateur) => {
        if (!document.body.textContent?.includes('Restauration terminée.')) return;
        const boutons = [...document.querySelectorAll('button')].filter((b) => b.closest('.sauvegardes'));
        sessionStorage.setItem(
          'e2e-desactives',
          JSON.stringify(boutons.filter((b) => b.disabled).map((b) => b.textContent)),
        );
        observateur.disconnect();
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
      sessionStorage.setItem('e2e-clic', String(Date.now()));
    });
    const copie = page.waitForEvent('download');
    const recharge = page.waitForEvent('framenavigated');
    await page.getByRole('button', { name: 'Remplacer mes données par cette sauvegarde' }).click();
    const securite = await copie;
    expect(securite.suggestedFilename()).toMatch(/^avant-restauration-agriculture-\d{4}-\d\d-\d\d-\d{6}\.json$/);
    const avant = await contenu(securite);
    expect(avant.donnees).toEqual(AVANT);

    await recharge;
    await page.getByRole('navigation', { name: 'Modules TIVORO' }).waitFor();
    const apres = await page.evaluate(() => ({
      delai: performance.timeOrigin - Number(sessionStorage.getItem('e2e-clic')),
      desactives: JSON.parse(sessionStorage.getItem('e2e-desactives') ?? 'null'),
    }));
    expect(apres.delai).toBeGreaterThanOrEqual(1500);
    expect(apres.delai).toBeLessThan(5000);
    expect(apres.desactives).toEqual([
      '💾 Sauvegarder maintenant',
      '♻️ Restaurer une sauvegarde…',
      'Annuler',
      'Remplacer mes données par cette sauvegarde',
    ]);
    expect(await readStorage(page)).toEqual({
      'tivoro-producteurs-v1': donnees['tivoro-producteurs-v1'],
      'tivoro-nouvelle-cle': donnees['tivoro-nouvelle-cle'],
      ...TENUE,
      'tivoro-sauvegarde-derniere': avant.creeLe,
    });
    // The reloaded root view reads the restored registers.
    await openModule(page, 'Producteurs');
    await page.getByRole('row', { name: /Sani/ }).waitFor();
  });

  it('puts every previous entry back when the backup does not fit in storage', async () => {
    const page = await ouvrirParametres({ ...AVANT, ...TENUE });
    // Alone larger than the 5,242,880 characters that Chromium keeps for one origin.
    const donnees = { 'tivoro-a-nouveau': '[1]', 'tivoro-z-enorme': 'x'.repeat(6_000_000) };
    await page.getByLabel('Fichier de sauvegarde').setInputFiles(fichierDeSauvegarde(donnees));
    await page.getByText('Restaurer cette sauvegarde ?').waitFor();
    const copie = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Remplacer mes données par cette sauvegarde' }).click();
    const avant = await contenu(await copie);
    await page
      .getByRole('status')
      .filter({
        hasText:
          'Restauration impossible (espace de stockage insuffisant). Les données précédentes ont été remises en place.',
      })
      .waitFor();
    expect(await readStorage(page)).toEqual({ ...AVANT, ...TENUE, 'tivoro-sauvegarde-derniere': avant.creeLe });
    expect(await page.getByRole('button', { name: 'Remplacer mes données par cette sauvegarde' }).isEnabled()).toBe(
      true,
    );
  });
});
