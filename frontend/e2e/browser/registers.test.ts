// The four registers as a user clicks through them, in headless Chromium against the built page.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, messageAfter, openModule, readStored, refuseWrites } from './harness';

const suite = browserSuite();

async function avecPage(stockage: Record<string, unknown>, essai: (page: Page) => Promise<void>) {
  await essai((await suite.open(stockage)).page);
}

const codes = (page: Page) => page.locator('tbody tr td:first-child').allTextContents();
const statut = (page: Page) => page.getByRole('status').filter({ hasNotText: '✓' }).first().textContent();

const parcelle = (champs: Record<string, unknown>) => ({
  nom: 'Champ',
  exploitationId: 'e1',
  superficie: 1,
  region: '',
  commune: '',
  village: '',
  latitude: '',
  longitude: '',
  statut: 'Active',
  observations: '',
  createdAt: '2025-01-01T00:00:00.000Z',
  updatedAt: '2025-01-01T00:00:00.000Z',
  ...champs,
});
const ferme = {
  id: 'e1',
  code: 'EXP-0001',
  nom: 'Ferme de Guidan',
  producteurId: 'p1',
  type: 'Familiale',
  region: '',
  departement: '',
  commune: '',
  village: '',
  superficie: 2,
  orientation: 'Céréales',
  statut: 'Active',
  createdAt: '',
};
const producteur = (champs: Record<string, unknown>) => ({
  nom: 'Moussa',
  prenom: 'Issa',
  sexe: 'Homme',
  categorieAge: '',
  telephone: '',
  region: '',
  commune: '',
  village: '',
  production: 'Céréales',
  statut: 'Actif',
  id: 'p1',
  code: 'PRO-0001',
  createdAt: '',
  ...champs,
});

describe('registers in the browser', () => {
  it('numbers the first producer and farm, and a deleted producer leaves its farm "Non rattachée"', async () => {
    await avecPage({}, async (page) => {
      await openModule(page, 'Producteurs');
      await page.getByRole('button', { name: '+ Ajouter un producteur' }).click();
      await page.getByLabel('Prénom').fill('Awa');
      await page.getByLabel('Nom', { exact: true }).fill('Sani');
      await messageAfter(
        page,
        () => page.getByRole('button', { name: 'Créer le producteur' }).click(),
        '✓ Producteur enregistré',
      );
      expect(await codes(page)).toEqual(['PRO-0001']);

      await openModule(page, 'Exploitations');
      await page.getByRole('button', { name: '+ Ajouter une exploitation' }).click();
      await page.getByLabel('Nom de l’exploitation').fill('Jardin de Bagga');
      await messageAfter(
        page,
        () => page.getByRole('button', { name: 'Créer l’exploitation' }).click(),
        '✓ Exploitation enregistrée',
      );
      expect(await codes(page)).toEqual(['EXP-0001']);
      expect(await page.locator('tbody tr td').nth(2).textContent()).toBe('Awa Sani');

      await openModule(page, 'Producteurs');
      await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
      await page.getByRole('alertdialog').getByRole('button', { name: 'Supprimer définitivement' }).click();
      await page.getByText('Votre registre est vide').waitFor();
      await openModule(page, 'Exploitations');
      expect(await page.locator('tbody tr td').nth(2).textContent()).toBe('Non rattachée');
      expect(JSON.parse((await readStored(page, 'tivoro-exploitations-v1')) ?? '[]')).toHaveLength(1);
    });
  });

  it('searches producers case-insensitively with accents significant, newest first', async () => {
    await avecPage(
      {
        'tivoro-producteurs-v1': [
          producteur({ id: 'p3', code: 'PRO-0003', nom: 'Abdou', prenom: 'Hadiza', production: 'Élevage' }),
          producteur({ id: 'p2', code: 'PRO-0002', nom: 'Issa', prenom: 'Hawa', statut: 'Inactif' }),
          producteur({ id: 'p1', code: 'PRO-0001', nom: 'Moussa', prenom: 'Issa', production: 'Élevage' }),
        ],
      },
      async (page) => {
        await openModule(page, 'Producteurs');
        const recherche = page.getByPlaceholder('Rechercher par nom, code, téléphone, commune…');
        const cas: [string, string[]][] = [
          ['  pro-0002  ', ['PRO-0002']],
          ['ÉLEVAGE', ['PRO-0003', 'PRO-0001']],
          ['elevage', []],
          ['issa', ['PRO-0002', 'PRO-0001']],
          ['moussa issa', ['PRO-0001']],
          ['issa moussa', []],
        ];
        for (const [texte, attendus] of cas) {
          await recherche.fill(texte);
          expect(
            attendus.length === 0 ? await page.getByText('Aucun résultat').count() : await codes(page),
            texte,
          ).toEqual(attendus.length === 0 ? 1 : attendus);
        }
        await recherche.fill('');
        await page.getByRole('combobox', { name: 'Statut' }).selectOption('Inactif');
        expect(await codes(page)).toEqual(['PRO-0002']);
      },
    );
  });

  it('scrolls a long producer register down to its oldest record, and searches all of it', async () => {
    const longue = Array.from({ length: 1500 }, (_, i) =>
      producteur({ id: `p${i}`, code: `PRO-${String(i + 1).padStart(4, '0')}`, nom: i % 2 ? 'Garba' : 'Souley' }),
    ).reverse();
    await avecPage({ 'tivoro-producteurs-v1': longue }, async (page) => {
      const erreurs: string[] = [];
      page.on('pageerror', (erreur) => erreurs.push(erreur.message));
      await openModule(page, 'Producteurs');
      expect((await codes(page))[0]).toBe('PRO-1500');
      await page.evaluate(() => window.scrollTo(0, document.scrollingElement?.scrollHeight ?? 0));
      await page.getByRole('cell', { name: 'PRO-0001', exact: true }).waitFor();
      await page.getByPlaceholder('Rechercher par nom, code, téléphone, commune…').fill('pro-0002');
      expect(await codes(page)).toEqual(['PRO-0002']);
      expect(erreurs).toEqual([]);
    });
  });

  it('gives PAR-0013 after PAR-0007 and PAR-0012, and CUL-0010 after CUL-0009', async () => {
    await avecPage(
      {
        'tivoro-exploitations-v1': [ferme],
        'tivoro-parcelles-v1': [parcelle({ id: 'a', code: 'PAR-0012' }), parcelle({ id: 'b', code: 'PAR-0007' })],
        'tivoro-cultures-v1': [{ id: 'c9', code: 'CUL-0009', culture: 'Mil', parcelle: 'Champ', campagne: '2025' }],
      },
      async (page) => {
        await openModule(page, 'Parcelles');
        await page.getByRole('button', { name: '+ Nouvelle parcelle' }).click();
        const dialogue = page.getByRole('dialog', { name: 'Nouvelle parcelle' });
        await dialogue.getByLabel('Nom').fill('Bas-fond');
        await dialogue.getByLabel('Superficie (ha)').fill('1.5');
        await dialogue.getByLabel('Exploitation').selectOption('e1');
        await dialogue.getByRole('button', { name: 'Enregistrer' }).click();
        expect(await statut(page)).toBe('Enregistrement effectué.');
        expect(await codes(page)).toEqual(['PAR-0013', 'PAR-0012', 'PAR-0007']);

        await openModule(page, 'Cultures');
        await page.getByRole('button', { name: '+ Nouvelle culture' }).first().click();
        const culture = page.getByRole('dialog', { name: 'Nouvelle culture' });
        await culture.getByLabel('Parcelle enregistrée').selectOption({ label: 'PAR-0013 · Bas-fond' });
        await culture.getByRole('button', { name: 'Enregistrer' }).click();
        await page.locator('.toast', { hasText: 'Culture enregistrée.' }).waitFor();
        expect(await codes(page)).toEqual(['CUL-0010', 'CUL-0009']);
      },
    );
  });

  it('carries crops of the older key over when the crops screen opens, so the harvest dialog offers them', async () => {
    const ancien = JSON.stringify([
      { culture: 'Mil', parcelle: 'Champ', parcelleId: 'p1', campagne: '2025' },
      { culture: 'Riz', parcelle: 'Champ', parcelleId: 'p1', campagne: '2025' },
    ]);
    await avecPage(
      {
        'tivoro-producteurs-v1': [producteur({ id: 'p1', code: 'PRO-0001' })],
        'tivoro-exploitations-v1': [ferme],
        'tivoro-parcelles-v1': [parcelle({ id: 'p1', code: 'PAR-0001' })],
        'tivoro.cultures': ancien,
      },
      async (page) => {
        await openModule(page, 'Cultures');
        await page.getByRole('cell', { name: 'CUL-0002', exact: true }).waitFor();
        expect(JSON.parse((await readStored(page, 'tivoro-cultures-v1')) ?? '[]')).toMatchObject([
          { code: 'CUL-0001', culture: 'Mil' },
          { code: 'CUL-0002', culture: 'Riz' },
        ]);
        expect(await readStored(page, 'tivoro.cultures')).toBe(ancien);

        await openModule(page, 'Récoltes');
        await page.getByRole('button', { name: '+ Nouvelle récolte' }).click();
        const dialogue = page.getByRole('dialog', { name: 'Nouvelle récolte' });
        await dialogue.getByLabel('Producteur').selectOption('p1');
        await dialogue.getByLabel('Parcelle liée (facultatif)').selectOption('p1');
        const offertes = await dialogue
          .getByLabel('Culture enregistrée (facultatif)')
          .locator('option')
          .allTextContents();
        expect(offertes).toEqual(['Aucune liaison', 'CUL-0001 · Mil']);
      },
    );
  });

  it('refuses to delete a parcel used by a crop or a harvest, with the counts', async () => {
    await avecPage(
      {
        'tivoro-exploitations-v1': [ferme],
        'tivoro-parcelles-v1': [parcelle({ id: 'p1', code: 'PAR-0002' }), parcelle({ id: 'p2', code: 'PAR-0001' })],
        'tivoro-cultures-v1': [
          { id: 'c1', code: 'CUL-0001', culture: 'Mil', parcelle: 'Champ', parcelleId: 'p1', campagne: '2026' },
          { id: 'c2', code: 'CUL-0002', culture: 'Riz', parcelle: 'Champ', parcelleId: 'p1', campagne: '2026' },
        ],
        'tivoro-recoltes-v1': [{ id: 'r1', code: 'REC-0001', parcelleId: 'p2', cultureId: '' }],
      },
      async (page) => {
        await openModule(page, 'Parcelles');
        await page
          .getByRole('row', { name: /PAR-0002/ })
          .getByRole('button', { name: 'Supprimer' })
          .click();
        expect(await statut(page)).toBe('Suppression refusée : 2 culture(s) et 0 récolte(s) liées.');
        await page
          .getByRole('row', { name: /PAR-0001/ })
          .getByRole('button', { name: 'Supprimer' })
          .click();
        expect(await statut(page)).toBe('Suppression refusée : 0 culture(s) et 1 récolte(s) liées.');
        expect(await page.getByRole('alertdialog').count()).toBe(0);
        expect(JSON.parse((await readStored(page, 'tivoro-parcelles-v1')) ?? '[]')).toHaveLength(2);
      },
    );
  });

  it('refuses GPS points as the rules say and stores the accepted one trimmed', async () => {
    await avecPage({}, async (page) => {
      await openModule(page, 'Parcelles');
      await page.getByRole('button', { name: '+ Nouvelle parcelle' }).click();
      const dialogue = page.getByRole('dialog', { name: 'Nouvelle parcelle' });
      await dialogue.getByLabel('Nom').fill('Champ');
      await dialogue.getByLabel('Superficie (ha)').fill('2');
      const GPS = 'Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.';
      const cas: [string, string][] = [
        ['13.5', ''],
        ['', '2.1'],
        ['13,5', '2.1'],
        ['91', '2'],
        ['13', '-180.5'],
        ['treize', '2'],
      ];
      for (const [latitude, longitude] of cas) {
        await dialogue.getByLabel('Latitude GPS').fill(latitude);
        await dialogue.getByLabel('Longitude GPS').fill(longitude);
        await dialogue.getByRole('button', { name: 'Enregistrer' }).click();
        expect(await statut(page), `${latitude} / ${longitude}`).toBe(GPS);
      }
      expect(await readStored(page, 'tivoro-parcelles-v1')).toBeNull();
      await dialogue.getByLabel('Latitude GPS').fill(' -90 ');
      await dialogue.getByLabel('Longitude GPS').fill('180');
      await dialogue.getByRole('button', { name: 'Enregistrer' }).click();
      expect(await statut(page)).toBe('Enregistrement effectué.');
      const [stockee] = JSON.parse((await readStored(page, 'tivoro-parcelles-v1')) ?? '[]');
      expect([stockee.latitude, stockee.longitude]).toEqual(['-90', '180']);
      expect(await page.locator('tbody tr td').nth(5).textContent()).toBe('-90, 180');
    });
  });

  it('leaves a parcels register that is not JSON byte for byte after a refused save', async () => {
    const casse = '[{"id":"p1","nom":"Champ", "code": PAR-0001}';
    await avecPage({ 'tivoro-parcelles-v1': casse }, async (page) => {
      await openModule(page, 'Parcelles');
      await page.getByRole('button', { name: '+ Nouvelle parcelle' }).click();
      const dialogue = page.getByRole('dialog', { name: 'Nouvelle parcelle' });
      await dialogue.getByLabel('Nom').fill('Neuve');
      await dialogue.getByLabel('Superficie (ha)').fill('1');
      await dialogue.getByRole('button', { name: 'Enregistrer' }).click();
      expect(await statut(page)).toMatch(/^Registre des parcelles illisible : enregistrement refusé/);
      expect(await readStored(page, 'tivoro-parcelles-v1')).toBe(casse);
    });
  });

  it('keeps lists and stored texts when storage refuses the writes', async () => {
    const producteurs = JSON.stringify([producteur({})]);
    const parcelles = JSON.stringify([parcelle({ id: 'a', code: 'PAR-0001' })]);
    const cultures = JSON.stringify([
      {
        id: 'c1',
        code: 'CUL-0001',
        culture: 'Mil',
        parcelle: 'Champ',
        parcelleId: '',
        campagne: '2026',
        superficie: 0,
        dateSemis: '',
        variete: '',
        statut: 'En cours',
        observations: '',
        createdAt: 'x',
        updatedAt: 'x',
      },
    ]);
    await avecPage(
      {
        'tivoro-producteurs-v1': producteurs,
        'tivoro-parcelles-v1': parcelles,
        'tivoro-cultures-v1': cultures,
        'tivoro-exploitations-v1': [ferme],
      },
      async (page) => {
        await refuseWrites(page, 'tivoro-producteurs-v1');
        await openModule(page, 'Producteurs');
        await page.getByRole('button', { name: '+ Ajouter un producteur' }).click();
        await page.getByLabel('Prénom').fill('Awa');
        await page.getByLabel('Nom', { exact: true }).fill('Sani');
        const refus = await messageAfter(page, () => page.getByRole('button', { name: 'Créer le producteur' }).click());
        expect(refus.texte).not.toContain('enregistré');
        expect(await page.getByRole('dialog', { name: 'Nouveau producteur' }).count()).toBe(1);
        await page.getByRole('dialog').getByRole('button', { name: 'Annuler' }).click();
        expect(await codes(page)).toEqual(['PRO-0001']);
        expect(await readStored(page, 'tivoro-producteurs-v1')).toBe(producteurs);

        await refuseWrites(page, 'tivoro-parcelles-v1');
        await openModule(page, 'Parcelles');
        await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
        await page.getByRole('alertdialog').getByRole('button', { name: 'Supprimer définitivement' }).click();
        expect(await statut(page)).toBe(
          'Erreur : impossible de sauvegarder. Les modifications n’ont pas été appliquées.',
        );
        expect(await codes(page)).toEqual(['PAR-0001']);
        expect(await readStored(page, 'tivoro-parcelles-v1')).toBe(parcelles);

        await refuseWrites(page, 'tivoro-cultures-v1');
        await openModule(page, 'Cultures');
        await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
        await page.getByRole('alertdialog').getByRole('button', { name: 'Supprimer', exact: true }).click();
        // The crops screen's own message box, not the root view's toast (which may still show the producers' failure).
        expect(await page.locator('.toast:not([role="status"])').textContent()).toBe(
          "Sauvegarde locale impossible. Vérifiez l'espace disponible.",
        );
        expect(await codes(page)).toEqual(['CUL-0001']);
        expect(await readStored(page, 'tivoro-cultures-v1')).toBe(cultures);
      },
    );
  });
});
