// The forms in the real window, typed into with the window's own keyboard: the desktop engine
// reads number fields in its own way and draws no validation message at all.
import { afterEach, describe, expect, it } from 'vitest';
import { articleDeTest } from '../../data/articleDeTest';
import { exploitationDeTest } from '../../data/exploitationDeTest';
import { producteurDeTest } from '../../data/producteurDeTest';
import { DesktopApp } from './harness';

let app: DesktopApp | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
});

/** A window whose storage holds `registres` (key → records) from its start, with no automatic backup. */
const demarrerAvec = (registres: Record<string, unknown[]>) =>
  DesktopApp.startWith({ ...registres, 'tivoro-sauvegarde-auto-active': 'non' });

const bouton = (fenetre: DesktopApp, texte: string) =>
  fenetre.element(
    `return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0]) ?? null;`,
    texte,
  );

/** The field of the open dialog labelled `libelle`. */
const champ = (fenetre: DesktopApp, libelle: string) =>
  fenetre.element(
    `const label = [...document.querySelectorAll('[role="dialog"] label')].find((l) => l.firstChild.textContent.trim() === arguments[0]);
     return label ? label.querySelector('input, select, textarea') : null;`,
    libelle,
  );

const stocke = (fenetre: DesktopApp, cle: string) =>
  fenetre.execute<unknown>('return JSON.parse(localStorage.getItem(arguments[0]) ?? "null");', cle);

interface RefusVu {
  message: string;
  champ: string;
  /** The message starts below the field's top edge and no further than just under the field. */
  sousLeChamp: boolean;
  /** What the window draws at the message's centre is the message itself, nothing over it. */
  visible: boolean;
  /** The refused field has the focus. */
  focus: boolean;
}

/** Waits for the message of a refused field of the open dialog, and where the window draws it. */
const refusVu = (fenetre: DesktopApp) =>
  fenetre.waitFor<RefusVu>(`
    const message = document.querySelector('[role="dialog"] .refusChamp');
    if (!message) return null;
    const champ = document.querySelector('[aria-describedby="' + message.id + '"]');
    const m = message.getBoundingClientRect();
    const c = champ.getBoundingClientRect();
    const dessus = document.elementFromPoint(m.left + m.width / 2, m.top + m.height / 2);
    return {
      message: message.textContent,
      champ: champ.closest('label').firstChild.textContent.trim(),
      sousLeChamp: m.top > c.top && m.top - c.bottom < 20,
      visible: message.contains(dessus),
      focus: document.activeElement === champ,
    };`);

const dialogueOuvert = (fenetre: DesktopApp) =>
  fenetre.execute<boolean>('return document.querySelector(\'[role="dialog"]\') !== null;');

describe('forms in the desktop window', () => {
  it('tell the first refused field why, in French, under that field, then take an area with a decimal comma', async () => {
    app = await demarrerAvec({ 'tivoro-producteurs-v1': [producteurDeTest()] });
    await app.openModule('Exploitations');
    await app.click(await bouton(app, '+ Ajouter une exploitation'));

    await app.click(await bouton(app, 'Créer l’exploitation'));
    expect(await refusVu(app)).toEqual({
      message: 'Renseignez ce champ.',
      champ: 'Nom de l’exploitation',
      sousLeChamp: true,
      visible: true,
      focus: true,
    });

    await app.type(await champ(app, 'Nom de l’exploitation'), 'Ferme de Kollo');
    await app.type(await champ(app, 'Superficie (ha)'), '2,555');
    await app.click(await bouton(app, 'Créer l’exploitation'));
    expect(await refusVu(app)).toMatchObject({
      message: 'Saisissez au plus 2 décimales.',
      champ: 'Superficie (ha)',
      visible: true,
      focus: true,
    });
    expect(await dialogueOuvert(app)).toBe(true);

    const fenetre = app;
    await app.messageAfter(async () => {
      await fenetre.type(await champ(fenetre, 'Superficie (ha)'), '2,5');
      await fenetre.click(await bouton(fenetre, 'Créer l’exploitation'));
    }, '✓ Exploitation enregistrée');
    expect(await stocke(app, 'tivoro-exploitations-v1')).toMatchObject([{ nom: 'Ferme de Kollo', superficie: 2.5 }]);
  });

  it('take decimal commas in a harvest quantity and a stock movement, stored as numbers', async () => {
    const fenetre = await demarrerAvec({
      'tivoro-producteurs-v1': [producteurDeTest()],
      'tivoro-exploitations-v1': [exploitationDeTest()],
      'tivoro-stocks-v1': [articleDeTest()],
    });
    app = fenetre;
    await fenetre.openModule('Récoltes');
    await fenetre.click(await bouton(fenetre, '+ Nouvelle récolte'));
    await fenetre.messageAfter(async () => {
      await fenetre.type(await champ(fenetre, 'Quantité'), '1,5');
      await fenetre.click(await bouton(fenetre, 'Créer la récolte'));
    }, '✓ Récolte enregistrée');
    expect(await stocke(fenetre, 'tivoro-recoltes-v1')).toMatchObject([{ quantite: 1.5 }]);

    await fenetre.openModule('Stocks');
    await fenetre.click(await bouton(fenetre, 'Mouvement'));
    await fenetre.messageAfter(async () => {
      await fenetre.type(await champ(fenetre, 'Quantité'), '0,5');
      await fenetre.type(await champ(fenetre, 'Motif obligatoire'), 'Inventaire');
      await fenetre.click(await bouton(fenetre, 'Enregistrer le mouvement'));
    }, '✓ Mouvement enregistré');
    expect(await stocke(fenetre, 'tivoro-stock-movements-v1')).toMatchObject([
      { type: 'Entrée', quantite: 0.5, avant: 10, apres: 10.5 },
    ]);
  });

  it('shows a refusal of the parcel dialog inside the open dialog, where it can be read', async () => {
    const fenetre = await demarrerAvec({});
    app = fenetre;
    await fenetre.openModule('Parcelles');
    await fenetre.click(await bouton(fenetre, '+ Nouvelle parcelle'));
    await fenetre.type(await champ(fenetre, 'Nom'), 'Bas-fond');
    await fenetre.type(await champ(fenetre, 'Superficie (ha)'), '1,5');
    await fenetre.type(await champ(fenetre, 'Latitude GPS'), '13,5');
    await fenetre.type(await champ(fenetre, 'Longitude GPS'), '2.1');
    await fenetre.click(await bouton(fenetre, 'Enregistrer'));

    const vu = await fenetre.waitFor<{ texte: string; visible: boolean; statut: string | null }>(`
      const refus = document.querySelector('[role="dialog"] [role="alert"]');
      if (!refus) return null;
      const r = refus.getBoundingClientRect();
      return {
        texte: refus.textContent,
        visible: refus.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)),
        statut: document.querySelector('p[role="status"]')?.textContent ?? null,
      };`);
    const gps = 'Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.';
    expect(vu).toEqual({ texte: gps, visible: true, statut: gps });

    await fenetre.messageAfter(async () => {
      await fenetre.type(await champ(fenetre, 'Latitude GPS'), '13.5');
      await fenetre.click(await bouton(fenetre, 'Enregistrer'));
    }, 'Enregistrement effectué.');
    expect(await stocke(fenetre, 'tivoro-parcelles-v1')).toMatchObject([
      { nom: 'Bas-fond', superficie: 1.5, latitude: '13.5' },
    ]);
  });
});
