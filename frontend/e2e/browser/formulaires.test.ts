// Refused form fields in Chromium: the same French message under the field as in the window,
// never the engine's own bubble.
import { expect, it } from 'vitest';
import { producteurDeTest } from '../../data/producteurDeTest';
import { browserSuite, messageAfter, openModule } from './harness';

const suite = browserSuite();

it('tells the first refused field why, in French, under it, and takes an area typed with a decimal comma', async () => {
  const { page } = await suite.open({ 'tivoro-producteurs-v1': [producteurDeTest()] });
  // Whether the engine's own message was let through: a cancelled "invalid" shows none.
  await page.evaluate(() => {
    const vus: boolean[] = [];
    Object.assign(window, { bullesMoteur: vus });
    document.addEventListener('invalid', (event) => setTimeout(() => vus.push(!event.defaultPrevented)), true);
  });
  await openModule(page, 'Exploitations');
  await page.getByRole('button', { name: '+ Ajouter une exploitation' }).click();
  const dialogue = page.getByRole('dialog', { name: 'Nouvelle exploitation' });
  await dialogue.getByRole('button', { name: 'Créer l’exploitation' }).click();
  await expect.poll(() => dialogue.getByRole('alert').allTextContents()).toEqual(['Renseignez ce champ.']);
  expect(await dialogue.getByLabel('Nom de l’exploitation').evaluate((champ) => champ === document.activeElement)).toBe(
    true,
  );

  await dialogue.getByLabel('Nom de l’exploitation').fill('Jardin de Bagga');
  await dialogue.getByLabel('Superficie (ha)').fill('');
  await dialogue.getByLabel('Superficie (ha)').pressSequentially('-2,5');
  await dialogue.getByRole('button', { name: 'Créer l’exploitation' }).click();
  await expect
    .poll(() => dialogue.getByRole('alert').allTextContents())
    .toEqual(['La valeur doit être supérieure ou égale à 0.']);
  expect(await page.evaluate(() => (window as unknown as { bullesMoteur: boolean[] }).bullesMoteur)).not.toContain(
    true,
  );

  await dialogue.getByLabel('Superficie (ha)').press('Home');
  await dialogue.getByLabel('Superficie (ha)').press('Delete');
  await messageAfter(
    page,
    () => dialogue.getByRole('button', { name: 'Créer l’exploitation' }).click(),
    '✓ Exploitation enregistrée',
  );
  const [stockee] = JSON.parse((await page.evaluate(() => localStorage.getItem('tivoro-exploitations-v1'))) ?? '[]');
  expect(stockee).toMatchObject({ nom: 'Jardin de Bagga', superficie: 2.5 });
});
