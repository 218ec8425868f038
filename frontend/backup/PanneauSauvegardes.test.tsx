import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { PanneauSauvegardes } from './PanneauSauvegardes';
import { enregistree, installerPontDeTest, retirerPontDeTest } from './pontDeTest';
import { empreinteDonnees } from './sauvegarde.rules';

/** The elements the panel brought into view, in order (jsdom scrolls nothing). */
let montres: Element[] = [];
beforeEach(() => {
  montres = [];
  Element.prototype.scrollIntoView = function (this: Element) {
    montres.push(this);
  };
});

afterEach(() => {
  cleanup();
  installerStockage(null);
  retirerPontDeTest();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const ORANGE = 'rgb(168, 91, 19)';
const VERT = 'rgb(8, 116, 69)';
const PRODUCTEURS = '[{"id":"p1","nom":"Issa"},{"id":"p2","nom":"Awa"}]';

function afficher() {
  return render(<PanneauSauvegardes titre={{ fontSize: 18 }} />);
}

const bouton = (nom: string) => screen.getByRole('button', { name: nom }) as HTMLButtonElement;
const selecteur = () => screen.getByLabelText('Fichier de sauvegarde') as HTMLInputElement;
const tuile = (libelle: string) => screen.getByText(libelle).parentElement as HTMLElement;

/** Picks a file and waits for its check to end: a message, or the confirmation box. */
async function choisir(texte: string) {
  const fichier = new File([texte], 'sauvegarde.json', { type: 'application/json' });
  fireEvent.change(selecteur(), { target: { files: [fichier] } });
  await waitFor(() =>
    expect(screen.queryByRole('status') ?? screen.queryByText('Restaurer cette sauvegarde ?')).not.toBeNull(),
  );
}

async function fichierValide(autres: Record<string, unknown> = {}) {
  const donnees = { 'tivoro-producteurs-v1': '[{"id":"p7"}]', 'tivoro-structure': '{}' };
  return JSON.stringify({
    format: 'tivoro-sauvegarde',
    versionFormat: 1,
    produit: { id: 'agriculture', nom: 'TIVORO Quorel', version: '2.1.5' },
    creeLe: '2026-03-10T08:15:02.123Z',
    enregistrements: 1,
    controle: await empreinteDonnees(donnees),
    donnees,
    ...autres,
  });
}

describe('backup panel tiles', () => {
  it.each([
    { derniere: undefined, texte: 'Aucune sauvegarde', couleur: ORANGE },
    { derniere: '2026-03-06T09:00:00.000Z', texte: /^6 mars 2026 à/, couleur: VERT },
    { derniere: '2026-03-06T08:00:00.000Z', texte: /^6 mars 2026 à/, couleur: ORANGE },
    { derniere: 'jeudi dernier', texte: 'jeudi dernier', couleur: ORANGE },
  ])('shows the last backup $derniere in its colour', ({ derniere, texte, couleur }) => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-03-14T08:00:00.000Z'));
    installerStockageDeTest({ 'tivoro-sauvegarde-derniere': derniere });
    afficher();
    const gras = within(tuile('Dernière sauvegarde')).getByText(texte);
    expect(gras.tagName).toBe('STRONG');
    expect(gras.style.color).toBe(couleur);
  });

  it('counts the current records with French digit grouping, the bookkeeping left out', () => {
    const liste = JSON.stringify(Array.from({ length: 1234 }, (_, i) => ({ id: `p${i}` })));
    installerStockageDeTest({
      'tivoro-producteurs-v1': liste,
      'tivoro-structure': '{"nom":"Union Kokari"}',
      'tivoro-sauvegarde-derniere': '[1,2]',
    });
    afficher();
    expect(tuile('Données actuelles').querySelector('strong')?.textContent).toBe('1\u202f234 enregistrement(s)');
  });

  it('stores the switch before ticking it, and keeps the box when storage refuses', () => {
    const stockage = installerStockageDeTest({ 'tivoro-sauvegarde-auto-active': 'non' });
    afficher();
    const interrupteur = screen.getByRole('checkbox', { name: /Sauvegarde automatique/ }) as HTMLInputElement;
    expect(interrupteur.checked).toBe(false);
    fireEvent.click(interrupteur);
    expect(interrupteur.checked).toBe(true);
    expect(stockage.donnees.get('tivoro-sauvegarde-auto-active')).toBe('oui');

    stockage.refuser.add('tivoro-sauvegarde-auto-active');
    fireEvent.click(interrupteur);
    expect(interrupteur.checked).toBe(true);
    expect(stockage.donnees.get('tivoro-sauvegarde-auto-active')).toBe('oui');
  });
});

describe('backup panel actions', () => {
  it('makes a manual backup, busy meanwhile, then shows where it went and refreshes the tile', async () => {
    installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    let repondre: () => void = () => {};
    const invoke = installerPontDeTest(
      (nom, args) => new Promise((resolve) => (repondre = () => resolve(enregistree(nom, args)))),
    );
    afficher();
    fireEvent.click(bouton('💾 Sauvegarder maintenant'));
    await waitFor(() => expect(invoke).toHaveBeenCalledTimes(1));
    expect(bouton('💾 Sauvegarder maintenant').disabled).toBe(true);
    expect(bouton('♻️ Restaurer une sauvegarde…').disabled).toBe(true);
    expect(bouton('📂 Ouvrir le dossier des sauvegardes').disabled).toBe(false);
    await act(async () => repondre());
    expect((await screen.findByRole('status')).textContent).toMatch(
      /^Sauvegarde terminée : 2 enregistrement\(s\) dans « \/home\/awa\/TIVORO Sauvegardes\/Agriculture\/manuelle-\d{4}-\d\d-\d\d-\d{6}\.json »\.$/,
    );
    expect(screen.getByRole('status').className).toContain('ok');
    expect(within(tuile('Dernière sauvegarde')).queryByText('Aucune sauvegarde')).toBeNull();
    expect(bouton('💾 Sauvegarder maintenant').disabled).toBe(false);
  });

  it("shows the host's refusal of a backup, and of opening the folder, without the success mark", async () => {
    installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    const invoke = installerPontDeTest((nom) =>
      Promise.reject(
        nom === 'save_backup' ? 'Ecriture de la sauvegarde : disque plein' : 'Ouverture du dossier impossible : absent',
      ),
    );
    afficher();
    fireEvent.click(bouton('💾 Sauvegarder maintenant'));
    const statut = await screen.findByRole('status');
    expect(statut.textContent).toBe('Sauvegarde impossible : Ecriture de la sauvegarde : disque plein');
    expect(statut.className).toContain('erreur');
    expect(screen.getByText('Aucune sauvegarde')).toBeTruthy();

    await act(async () => fireEvent.click(bouton('📂 Ouvrir le dossier des sauvegardes')));
    expect(invoke).toHaveBeenLastCalledWith('open_backup_folder', {});
    expect(screen.getByRole('status').textContent).toBe('Ouverture du dossier impossible : absent');
  });

  it('opens nothing and says nothing about the folder in a plain browser', async () => {
    installerStockageDeTest();
    afficher();
    await act(async () => fireEvent.click(bouton('📂 Ouvrir le dossier des sauvegardes')));
    expect(screen.queryByRole('status')).toBeNull();
  });
});

describe('restoring from the panel', () => {
  it('shows a failed check alone, and checks the same file again when picked again', async () => {
    installerStockageDeTest();
    installerPontDeTest(() => Promise.reject('Ouverture du dossier impossible : absent'));
    afficher();
    expect(selecteur().accept).toBe('.json,application/json');
    await choisir('pas du JSON');
    expect(screen.getByRole('status').textContent).toBe(
      "Ce fichier n'est pas une sauvegarde TIVORO (format illisible).",
    );
    expect(screen.queryByText('Restaurer cette sauvegarde ?')).toBeNull();
    expect(selecteur().value).toBe('');
    await act(async () => fireEvent.click(bouton('📂 Ouvrir le dossier des sauvegardes')));
    expect(screen.getByRole('status').textContent).toBe('Ouverture du dossier impossible : absent');
    await choisir('pas du JSON');
    expect(screen.getByRole('status').textContent).toBe(
      "Ce fichier n'est pas une sauvegarde TIVORO (format illisible).",
    );
  });

  it('shows what the file holds, every value as text, and "Annuler" drops it', async () => {
    installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    afficher();
    await choisir(await fichierValide({ produit: { id: 'agriculture', nom: { a: 1 }, version: 3 }, creeLe: 'hier' }));
    const boite = screen.getByText('Restaurer cette sauvegarde ?').parentElement as HTMLElement;
    expect([...boite.querySelectorAll('li')].map((li) => li.textContent)).toEqual([
      'Logiciel : {"a":1} (version 3)',
      'Créée le : hier',
      'Contenu : 1 enregistrement(s) dans 2 registre(s)',
      "Contrôle d'intégrité : ✓ fichier complet et non modifié",
    ]);
    expect(boite.querySelector('p')?.textContent).toBe(
      'Toutes les données actuelles (2 enregistrement(s)) seront remplacées. Une copie de sécurité de ' +
        "l'état actuel est d'abord enregistrée automatiquement (« avant-restauration »).",
    );
    fireEvent.click(within(boite).getByRole('button', { name: 'Annuler' }));
    expect(screen.queryByText('Restaurer cette sauvegarde ?')).toBeNull();
  });

  it('after a restore says so and keeps every button but the folder one disabled until the reload', async () => {
    // The reload is only scheduled here: the page itself reloads in the browser suite.
    const reelle = globalThis.setTimeout;
    const delais: unknown[] = [];
    vi.spyOn(globalThis, 'setTimeout').mockImplementation(((rappel: () => void, delai?: number) => {
      if (delai !== 1500) return reelle(rappel, delai);
      delais.push(delai);
      return 0;
    }) as typeof setTimeout);
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    installerPontDeTest();
    afficher();
    await choisir(await fichierValide());
    fireEvent.click(bouton('Remplacer mes données par cette sauvegarde'));
    expect((await screen.findByRole('status')).textContent).toBe(
      'Restauration terminée. Le logiciel redémarre avec les données de la sauvegarde…',
    );
    expect(stockage.donnees.get('tivoro-producteurs-v1')).toBe('[{"id":"p7"}]');
    const desactives = screen.getAllByRole('button').filter((b) => (b as HTMLButtonElement).disabled);
    expect(desactives.map((b) => b.textContent)).toEqual([
      '💾 Sauvegarder maintenant',
      '♻️ Restaurer une sauvegarde…',
      'Annuler',
      'Remplacer mes données par cette sauvegarde',
    ]);
    expect(delais).toEqual([1500]);
  });

  it('after a failed restore shows the roll-back, keeps the box and can try again', async () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    stockage.refuser.add('tivoro-structure');
    installerPontDeTest();
    afficher();
    await choisir(await fichierValide());
    fireEvent.click(bouton('Remplacer mes données par cette sauvegarde'));
    expect((await screen.findByRole('status')).textContent).toBe(
      'Restauration impossible (espace de stockage insuffisant). Les données précédentes ont été remises en place.',
    );
    expect(stockage.donnees.get('tivoro-producteurs-v1')).toBe(PRODUCTEURS);
    // The box was brought into view when it opened, the answer's line when it came.
    expect(montres.map((element) => element.className)).toEqual([
      'confirmationRestauration',
      'messageSauvegarde erreur',
    ]);
    expect(bouton('Remplacer mes données par cette sauvegarde').disabled).toBe(false);
    expect(bouton('💾 Sauvegarder maintenant').disabled).toBe(false);
  });
});
