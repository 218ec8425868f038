// The root view in the real window: start-up, catalogue, and registers kept across restarts.
import { afterEach, describe, expect, it } from 'vitest';
import { DesktopApp } from './harness';

let app: DesktopApp | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
});

// The automatic backup of a start with records notes itself in storage while the test reads it:
// switched off where a test compares the whole of storage across starts.
const SANS_SAUVEGARDE_AUTO = { 'tivoro-sauvegarde-auto-active': 'non' };

describe('root view in the desktop window', () => {
  it('shows the splash for 900 ms, then the 25 modules in catalogue order', async () => {
    app = await DesktopApp.startWith({});
    // The harness's journal starts once the page has loaded, which may be after the splash has gone:
    // the moment it saw the splash leave, else the first poll that found it gone, is no earlier
    // than the removal itself.
    const vuParti = await app.waitFor<number>(
      "return document.querySelector('.splash') === null && performance.now();",
    );
    const depart = (await app.journal()).find((e) => e.type === 'splash' && !e.visible);
    const retire = depart?.t ?? vuParti;
    expect(retire).toBeGreaterThanOrEqual(900);
    expect(retire - (await app.firstRender())).toBeGreaterThanOrEqual(900);
    const libelles = await app.execute<string[]>(
      'return [...document.querySelectorAll(\'nav[aria-label="Modules TIVORO"] button strong\')].map((s) => s.textContent);',
    );
    expect(libelles).toHaveLength(25);
    expect(libelles.slice(0, 3)).toEqual(['Tableau de bord', 'Producteurs', 'Exploitations']);
    expect(libelles.slice(-2)).toEqual(['Utilisateurs', 'Paramètres']);
    expect(await app.readStorage()).toEqual({});
  });

  it('keeps a register stored as text that is not JSON through changes and restarts', async () => {
    const illisible = '[{"id":"s1","produit":"Mil"';
    const fenetre = await DesktopApp.startWith({ 'tivoro-stocks-v1': illisible });
    app = fenetre;
    // Types into the dialog the way a user does, so the page's own handlers run.
    await fenetre.messageAfter(
      () =>
        fenetre.execute(`
          document.querySelector('.placeholder button').click();
          const dialogue = document.querySelector('[role="dialog"]');
          const saisir = (libelle, valeur) => {
            const champ = [...dialogue.querySelectorAll('label')].find((l) => l.firstChild.textContent.trim() === libelle).querySelector('input');
            Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(champ, valeur);
            champ.dispatchEvent(new Event('input', { bubbles: true }));
          };
          saisir('Prénom', 'Aïcha');
          saisir('Nom', 'Moussa');
          dialogue.querySelector('button[type="submit"]').click();`),
      '✓ Producteur enregistré',
    );
    await fenetre.restart();
    await fenetre.waitForSidebar();
    const apres = await fenetre.readStorage();
    expect(apres['tivoro-stocks-v1']).toBe(illisible);
    expect(JSON.parse(apres['tivoro-producteurs-v1'])).toMatchObject([
      { code: 'PRO-0001', prenom: 'Aïcha', nom: 'Moussa' },
    ]);
  });

  it('replays a pending stock entry once at start-up; a second start changes nothing', async () => {
    const lot = { id: 'lot-1', code: 'STK-0001', produit: 'Mil', categorie: 'Récolte', quantite: 250, unite: 'kg' };
    const mouvement = {
      id: 'mvt-1',
      stockId: 'lot-1',
      stockCode: 'STK-0001',
      type: 'Entrée',
      quantite: 250,
      avant: 0,
      apres: 250,
    };
    const posting = {
      recolteId: 'rec-1',
      recolteCode: 'REC-0001',
      stockId: 'lot-1',
      stockCode: 'STK-0001',
      movementId: 'mvt-1',
      quantity: 250,
      unite: 'kg',
      createdAt: '2026-03-01T10:00:00.000Z',
    };
    app = await DesktopApp.startWith({
      'tivoro-recoltes-journal-stock-v1': JSON.stringify({ posting, stock: lot, movement: mouvement }),
      'tivoro-stocks-v1': JSON.stringify([lot]),
      ...SANS_SAUVEGARDE_AUTO,
    });
    const premier = await app.readStorage();
    expect(premier['tivoro-recoltes-journal-stock-v1']).toBeUndefined();
    expect(JSON.parse(premier['tivoro-stocks-v1'])).toEqual([lot]);
    expect(JSON.parse(premier['tivoro-stock-movements-v1'])).toEqual([mouvement]);
    expect(JSON.parse(premier['tivoro-recoltes-entrees-stock-v1'])).toEqual([posting]);
    await app.restart();
    await app.waitForSidebar();
    expect(await app.readStorage()).toEqual(premier);
  });

  it('replays a pending payment once at start-up; a second start changes nothing', async () => {
    const paiement = {
      id: 'pay-1',
      code: 'REC-0001',
      venteId: 'v1',
      venteCode: 'VTE-0001',
      montant: 25000,
      mode: 'Espèces',
      date: '2026-03-02',
      createdAt: '2026-03-02T09:00:00.000Z',
      financeId: 'fin-1',
      financeCode: 'FIN-0001',
    };
    const operation = {
      id: 'fin-1',
      code: 'FIN-0001',
      type: 'Recette',
      dateOperation: '2026-03-02',
      libelle: 'Encaissement REC-0001 · VTE-0001 · Alpha',
      categorie: 'Vente',
      montant: 25000,
      modePaiement: 'Espèces',
      observations: '',
      createdAt: '2026-03-02T09:00:00.000Z',
    };
    app = await DesktopApp.startWith({
      'tivoro-encaissement-journal-16f1': JSON.stringify({ paiement, operation }),
      ...SANS_SAUVEGARDE_AUTO,
    });
    const premier = await app.readStorage();
    expect(premier['tivoro-encaissement-journal-16f1']).toBeUndefined();
    expect(JSON.parse(premier['tivoro-commercialisation-encaissements-v1'])).toEqual([paiement]);
    expect(JSON.parse(premier['tivoro-finances-v1'])).toEqual([operation]);
    await app.restart();
    await app.waitForSidebar();
    expect(await app.readStorage()).toEqual(premier);
  });
});
