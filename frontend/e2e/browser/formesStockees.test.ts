// Records of every shape left in storage by a hand edit, an older version or another program,
// chosen and edited by the user: only what the user changed changes in storage.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, messageAfter, openModule, readStored, readStoredJson } from './harness';
import { producteurDeTest } from '../../data/producteurDeTest';

const suite = browserSuite();

const cree = { createdAt: '2026-01-05T08:00:00.000Z' };
const autres = { extra: { source: 'import', niveau: 2 }, liste: [1, 'deux'] };
// Issa Moussa of Gaya; `champs` may hold what no form would write (a null, a part left out).
const producteur = (champs: Record<string, unknown> = {}) => ({
  ...producteurDeTest({ region: 'Dosso', commune: 'Gaya', ...cree }),
  ...champs,
});
const ferme = {
  nom: 'Ferme Issa',
  producteurId: 'p1',
  type: 'Individuelle',
  region: '',
  departement: '',
  commune: '',
  village: '',
  superficie: 3,
  orientation: 'Céréales',
  statut: 'Active',
  id: 'e1',
  code: 'EXP-0001',
  ...cree,
};
const parcelle = {
  nom: 'Champ nord',
  exploitationId: 'e1',
  superficie: 2,
  region: '',
  commune: '',
  village: '',
  latitude: '',
  longitude: '',
  statut: 'Active',
  observations: '',
  id: 'pa1',
  code: 'PAR-0001',
  ...cree,
  updatedAt: cree.createdAt,
};
const utilisateur = (nom: string, prenom: string, identifiant: string) => ({
  nom,
  prenom,
  identifiant,
  fonction: '',
  structure: '',
  role: 'Agent de terrain',
  statut: 'Actif',
  ...cree,
});

const ligne = (page: Page, texte: string) => page.getByRole('row').filter({ hasText: texte });

describe('stored records of any shape', () => {
  it('suspends and edits only the user chosen among users stored without an id', async () => {
    const deux = [utilisateur('Issoufou', 'Aïcha', 'aissoufou'), utilisateur('Garba', 'Hawa', 'hgarba')];
    const { page } = await suite.open({ 'tivoro-utilisateurs-v1': deux });
    await openModule(page, 'Utilisateurs');
    await ligne(page, 'Aïcha Issoufou').getByRole('button', { name: 'Suspendre' }).click();
    await ligne(page, 'Aïcha Issoufou').getByRole('button', { name: 'Réactiver' }).waitFor();
    expect(await readStoredJson(page, 'tivoro-utilisateurs-v1')).toEqual([{ ...deux[0], statut: 'Suspendu' }, deux[1]]);

    await ligne(page, 'Hawa Garba').getByRole('button', { name: 'Modifier' }).click();
    await page.getByLabel('Identifiant *').fill('hawa');
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await page.getByRole('heading', { name: "Modifier l'utilisateur" }).waitFor({ state: 'detached' });
    expect(await readStoredJson(page, 'tivoro-utilisateurs-v1')).toEqual([
      { ...deux[0], statut: 'Suspendu' },
      { ...deux[1], identifiant: 'hawa' },
    ]);
  });

  it.each([
    {
      module: 'Producteurs',
      cle: 'tivoro-producteurs-v1',
      stocke: { ...producteur(), ...autres },
      autour: {},
      bouton: 'Enregistrer les modifications',
      horodate: {},
    },
    {
      module: 'Parcelles',
      cle: 'tivoro-parcelles-v1',
      stocke: { ...parcelle, ...autres },
      autour: { 'tivoro-producteurs-v1': [producteur()], 'tivoro-exploitations-v1': [ferme] },
      bouton: 'Enregistrer',
      horodate: { updatedAt: expect.any(String) as unknown },
    },
  ])('keeps the objects and lists of a $module record through an edit', async (cas) => {
    const { page } = await suite.open({ ...cas.autour, [cas.cle]: [cas.stocke] });
    await openModule(page, cas.module);
    await page.getByRole('button', { name: 'Modifier', exact: true }).click();
    const dialogue = page.getByRole('dialog');
    await dialogue.getByLabel('Village').fill('Tounga');
    await dialogue.getByRole('button', { name: cas.bouton, exact: true }).click();
    await dialogue.waitFor({ state: 'detached' });
    expect(await readStoredJson(page, cas.cle)).toEqual([{ ...cas.stocke, village: 'Tounga', ...cas.horodate }]);
  });

  it('opens and saves a stock article whose unit and category are null, keeping them null', async () => {
    const article = {
      produit: 'Mil',
      categorie: null,
      quantite: 0,
      unite: null,
      emplacement: '',
      seuilAlerte: 0,
      observations: '',
      id: 's1',
      code: 'STK-0001',
      ...cree,
    };
    const { page } = await suite.open({ 'tivoro-stocks-v1': [article] });
    await openModule(page, 'Stocks');
    await page.getByRole('button', { name: 'Modifier', exact: true }).click();
    const dialogue = page.getByRole('dialog', { name: 'Modifier le stock' });
    await dialogue.getByLabel('Emplacement').fill('Magasin');
    await messageAfter(
      page,
      () => dialogue.getByRole('button', { name: 'Enregistrer les modifications' }).click(),
      '✓ Fiche article modifiée',
    );
    expect(await page.getByText('a rencontré une erreur').count()).toBe(0);
    expect(await readStoredJson(page, 'tivoro-stocks-v1')).toEqual([{ ...article, emplacement: 'Magasin' }]);
  });

  it('offers producers whose name parts are missing with those parts empty, and ties a farm to one', async () => {
    const { page } = await suite.open({
      'tivoro-producteurs-v1': [
        producteur({ prenom: undefined }),
        producteur({ id: 'p2', code: 'PRO-0002', nom: null }),
      ],
    });
    await openModule(page, 'Exploitations');
    await page.getByRole('button', { name: '+ Ajouter une exploitation' }).click();
    const liste = page.getByLabel('Producteur responsable');
    expect(await liste.locator('option').allTextContents()).toEqual([
      'Sélectionner un producteur',
      'PRO-0001 ·  Moussa',
      'PRO-0002 · Issa ',
    ]);
    await liste.selectOption('p2');
    await page.getByLabel('Nom de l’exploitation').fill('Jardin');
    await messageAfter(
      page,
      () => page.getByRole('button', { name: 'Créer l’exploitation' }).click(),
      '✓ Exploitation enregistrée',
    );
    expect(await readStoredJson(page, 'tivoro-exploitations-v1')).toEqual([
      expect.objectContaining({ nom: 'Jardin', producteurId: 'p2' }),
    ]);
  });

  it('deletes a parcel that only a crop the crops screen does not show points to', async () => {
    const cultures = JSON.stringify([
      { id: 'c1', culture: '', parcelle: 'Champ nord', parcelleId: 'pa1' },
      { id: 'c2', culture: 'Sorgho', parcelle: 'Bas-fond', parcelleId: '' },
    ]);
    const { page } = await suite.open({
      'tivoro-exploitations-v1': [ferme],
      'tivoro-parcelles-v1': [parcelle],
      'tivoro-cultures-v1': cultures,
    });
    await openModule(page, 'Cultures');
    expect(await page.locator('tbody tr').count()).toBe(1);
    await openModule(page, 'Parcelles');
    await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
    await messageAfter(
      page,
      () => page.getByRole('button', { name: 'Supprimer définitivement' }).click(),
      'Parcelle supprimée.',
    );
    expect(await readStoredJson(page, 'tivoro-parcelles-v1')).toEqual([]);
    expect(await readStored(page, 'tivoro-cultures-v1')).toBe(cultures);
  });

  it('shows an empty area for 0 in the crop dialog, new or edited, and stores 0', async () => {
    const { page } = await suite.open({});
    await openModule(page, 'Cultures');
    await page.getByRole('button', { name: '+ Nouvelle culture' }).first().click();
    const surface = page.getByLabel('Superficie (ha)');
    expect(await surface.inputValue()).toBe('');
    await page.getByLabel('Libellé parcelle').fill('Bas-fond');
    await messageAfter(
      page,
      () => page.getByRole('button', { name: 'Enregistrer', exact: true }).click(),
      'Culture enregistrée.',
    );
    expect(await readStoredJson(page, 'tivoro-cultures-v1')).toEqual([
      expect.objectContaining({ parcelle: 'Bas-fond', superficie: 0 }),
    ]);
    await page.getByRole('button', { name: 'Modifier', exact: true }).click();
    expect(await surface.inputValue()).toBe('');
  });
});
