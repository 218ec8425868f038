// The window on a system that is not in French: the web view still speaks French, so a date typed
// day first with the window's keyboard is stored as that day, in every dialog that takes one.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { exploitationDeTest } from '../../data/exploitationDeTest';
import { producteurDeTest } from '../../data/producteurDeTest';
import { DesktopApp } from './harness';

let app: DesktopApp;

beforeAll(async () => {
  // The machine's language is the bare C locale, as on a system installed in English or without
  // any language chosen.
  app = await DesktopApp.startWith(
    {
      'tivoro-producteurs-v1': [producteurDeTest()],
      'tivoro-exploitations-v1': [exploitationDeTest()],
      'tivoro-sauvegarde-auto-active': 'non',
    },
    { env: { LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8', LANGUAGE: '' } },
  );
});
afterAll(async () => {
  await app?.close();
});

const bouton = (texte: string) =>
  app.element(
    `return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0]) ?? null;`,
    texte,
  );

/** The field labelled `libelle`, in the open dialog if there is one, else on the screen. */
const champ = (libelle: string) =>
  app.element(
    `const cadre = document.querySelector('[role="dialog"]') ?? document.querySelector('main');
     const label = [...cadre.querySelectorAll('label')].find((l) => l.textContent.trim().startsWith(arguments[0]));
     return label ? label.querySelector('input, select, textarea') : null;`,
    libelle,
  );

const stocke = (cle: string) =>
  app.execute<Record<string, unknown>[] | null>(
    'return JSON.parse(localStorage.getItem(arguments[0]) ?? "null");',
    cle,
  );

/** Types a day into a date field with the keyboard, as a French clerk does: day, month, year. */
async function saisirDate(libelle: string, jour: string): Promise<void> {
  await app.type(await champ(libelle), jour);
}

describe('the window on a system in the C locale', () => {
  it("gives the page French as its language: navigator, number and date formats, the engine's texts", async () => {
    const langue = await app.execute<Record<string, string>>(`return {
      navigateur: navigator.language,
      intl: new Intl.DateTimeFormat().resolvedOptions().locale,
      nombre: (1234.5).toLocaleString(),
      validation: Object.assign(document.createElement('input'), { required: true }).validationMessage,
    };`);
    expect(langue.navigateur).toMatch(/^fr/i);
    expect(langue.intl).toMatch(/^fr/);
    expect(langue.nombre.replace(/\s/g, ' ')).toBe('1 234,5');
    // The engine's own texts too.
    expect(langue.validation).toBe('Remplir ce champ');
  });

  it('stores the day typed day first in the crop, harvest and training forms', async () => {
    await app.openModule('Cultures');
    await app.click(await bouton('+ Nouvelle culture'));
    await app.type(await champ('Libellé parcelle'), 'Bas-fond');
    await app.type(await champ('Campagne'), '2026');
    await saisirDate('Date de semis', '15/06/2026');
    await app.messageAfter(async () => app.click(await bouton('Enregistrer')), 'Culture enregistrée.');
    expect(await stocke('tivoro-cultures-v1')).toMatchObject([{ parcelle: 'Bas-fond', dateSemis: '2026-06-15' }]);

    await app.openModule('Récoltes');
    await app.click(await bouton('+ Nouvelle récolte'));
    await saisirDate('Date de récolte', '03/11/2026');
    await app.type(await champ('Quantité'), '120');
    await app.messageAfter(async () => app.click(await bouton('Créer la récolte')), '✓ Récolte enregistrée');
    expect(await stocke('tivoro-recoltes-v1')).toMatchObject([{ dateRecolte: '2026-11-03', quantite: 120 }]);

    await app.openModule('Formations');
    await app.type(await champ('Thème'), 'Compostage');
    await app.type(await champ('Formateur'), 'Mariama Sani');
    await app.type(await champ('Lieu'), 'Kollo');
    await saisirDate('Date de début', '15/06/2026');
    await saisirDate('Date de fin', '17/06/2026');
    await app.messageAfter(
      async () => app.click(await bouton('+ Enregistrer la session')),
      'Session enregistrée avec succès.',
    );
    expect(await stocke('tivoro-formations-v1')).toMatchObject([
      { theme: 'Compostage', dateDebut: '2026-06-15', dateFin: '2026-06-17' },
    ]);
  });
});
