import { cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installerStockage } from '../data/storage';
import type { StockageDeTest } from '../data/stockageDeTest';
import { ouvrirEcran, remplir, valeur } from './ecranDeTest';
import { EcranFormations } from './EcranFormations';

const CLE = 'tivoro-formations-v1';
const session = (id: string, theme: string, champs: Record<string, unknown> = {}) => ({
  id,
  theme,
  formateur: 'Awa',
  lieu: 'Dosso',
  dateDebut: '2026-03-02',
  dateFin: '2026-03-04',
  statut: 'Planifiée',
  ...champs,
});

let stockage: StockageDeTest;
function ouvrir(valeur?: unknown) {
  stockage = ouvrirEcran(<EcranFormations />, { [CLE]: valeur });
}
const stocke = () => stockage.donnees.get(CLE);
const enregistrer = () =>
  fireEvent.click(screen.getByRole('button', { name: /^(\+ Enregistrer la session|Enregistrer les modifications)$/ }));
const statut = () => screen.queryByRole('status')?.textContent ?? '';
const themes = () =>
  screen
    .queryAllByRole('row')
    .slice(1)
    .map((ligne) => ligne.querySelector('td')?.textContent);
const ligne = (theme: string) => screen.getByRole('row', { name: new RegExp(`^${theme} `) });

const SAISIE = {
  'Thème *': ' Compostage ',
  'Formateur *': 'Awa',
  'Lieu *': 'Dosso',
  'Date de début *': '2026-03-05',
  'Date de fin *': '2026-03-05',
};

beforeEach(() => {
  window.scrollTo = vi.fn();
});
afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('EcranFormations: saving', () => {
  it('appends a new session with a UUID, its fields in stored order, then empties both dates', () => {
    ouvrir([session('s1', 'Irrigation')]);
    remplir({ ...SAISIE, Statut: 'En cours' });
    enregistrer();
    expect(statut()).toBe('Session enregistrée avec succès.');
    const liste = JSON.parse(stocke() ?? '');
    expect(liste).toHaveLength(2);
    expect(Object.keys(liste[1])).toEqual(['id', 'theme', 'formateur', 'lieu', 'dateDebut', 'dateFin', 'statut']);
    expect(liste[1]).toMatchObject({ theme: 'Compostage', dateDebut: '2026-03-05', statut: 'En cours' });
    expect(liste[1].id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(themes()).toEqual(['Irrigation', 'Compostage']);
    expect(screen.getByRole('heading', { name: 'Sessions enregistrées (2)' })).toBeTruthy();
    expect(valeur('Date de début *')).toBe('');
    expect(valeur('Date de fin *')).toBe('');
    expect(valeur('Statut')).toBe('Planifiée');
  });

  it.each([
    {
      cas: 'a blank theme',
      champs: { 'Thème *': '   ' },
      attendu: 'Veuillez renseigner tous les champs obligatoires.',
    },
    {
      cas: 'an end before the start',
      champs: { 'Date de fin *': '2026-03-04' },
      attendu: 'Les dates de formation sont invalides.',
    },
  ])('refuses $cas and writes nothing', ({ champs, attendu }) => {
    ouvrir([session('s1', 'Irrigation')]);
    const avant = stocke();
    remplir({ ...SAISIE, ...champs });
    enregistrer();
    expect(statut()).toBe(attendu);
    expect(stocke()).toBe(avant);
  });

  it('edits in place, keeping the id and rebuilding the record from its seven fields', () => {
    ouvrir([session('s1', 'Irrigation', { extra: 'x' }), session('s2', 'Semences')]);
    fireEvent.click(within(ligne('Irrigation')).getByRole('button', { name: 'Modifier' }));
    expect(screen.getByRole('heading', { name: 'Modifier la session de formation' })).toBeTruthy();
    expect(window.scrollTo).toHaveBeenCalledWith({ top: 0, behavior: 'smooth' });
    remplir({ 'Thème *': 'Irrigation goutte à goutte', Statut: 'Terminée' });
    enregistrer();
    expect(statut()).toBe('Session modifiée avec succès.');
    expect(JSON.parse(stocke() ?? '')).toEqual([
      session('s1', 'Irrigation goutte à goutte', { statut: 'Terminée' }),
      session('s2', 'Semences'),
    ]);
    expect(screen.getByRole('heading', { name: 'Nouvelle session de formation' })).toBeTruthy();
  });

  it('keeps the list, the form and its mode when storage refuses the write', () => {
    ouvrir([session('s1', 'Irrigation')]);
    const avant = stocke();
    stockage.refuser.add(CLE);
    fireEvent.click(within(ligne('Irrigation')).getByRole('button', { name: 'Modifier' }));
    remplir({ 'Thème *': 'Autre' });
    enregistrer();
    expect(statut()).toBe("Erreur : impossible d'enregistrer la session.");
    expect(stocke()).toBe(avant);
    expect(themes()).toEqual(['Irrigation']);
    expect(valeur('Thème *')).toBe('Autre');
    expect(screen.getByRole('button', { name: 'Enregistrer les modifications' })).toBeTruthy();
  });
});

describe('EcranFormations: deleting', () => {
  it('asks in a panel between the form and the list, then deletes the session being edited and ends the edit', () => {
    ouvrir([session('s1', 'Irrigation'), session('s2', 'Semences')]);
    fireEvent.click(within(ligne('Semences')).getByRole('button', { name: 'Modifier' }));
    fireEvent.click(within(ligne('Semences')).getByRole('button', { name: 'Supprimer' }));
    const panneau = screen.getByRole('alertdialog', { name: 'Confirmer la suppression' });
    expect(panneau.getAttribute('aria-modal')).toBe('true');
    expect(within(panneau).getByText('Supprimer définitivement la formation « Semences » ?')).toBeTruthy();
    fireEvent.click(within(panneau).getByRole('button', { name: 'Confirmer la suppression' }));
    expect(statut()).toBe('Session supprimée avec succès.');
    expect(JSON.parse(stocke() ?? '')).toEqual([session('s1', 'Irrigation')]);
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(valeur('Thème *')).toBe('');
    expect(screen.getByRole('heading', { name: 'Nouvelle session de formation' })).toBeTruthy();
  });

  it('keeps the panel open and the list when storage refuses the deletion', () => {
    ouvrir([session('s1', 'Irrigation')]);
    const avant = stocke();
    stockage.refuser.add(CLE);
    fireEvent.click(screen.getByRole('button', { name: 'Supprimer' }));
    fireEvent.click(screen.getByRole('button', { name: 'Confirmer la suppression' }));
    expect(statut()).toBe('Erreur : impossible de supprimer la session.');
    expect(stocke()).toBe(avant);
    expect(screen.getByRole('alertdialog')).toBeTruthy();
    expect(themes()).toEqual(['Irrigation']);
  });
});

describe('EcranFormations: what the register holds', () => {
  it('shows only the sessions that pass the check, and writes the others back unchanged in their places', () => {
    const sansLieu = { ...session('s2', 'Sans lieu'), lieu: undefined };
    const minuscule = session('s3', 'Minuscule', { statut: 'terminée' });
    ouvrir([session('s1', 'Irrigation'), sansLieu, null, minuscule, session('s4', 'Semences')]);
    expect(themes()).toEqual(['Irrigation', 'Semences']);
    fireEvent.click(within(ligne('Irrigation')).getByRole('button', { name: 'Supprimer' }));
    fireEvent.click(screen.getByRole('button', { name: 'Confirmer la suppression' }));
    remplir(SAISIE);
    enregistrer();
    const liste = JSON.parse(stocke() ?? '');
    expect(JSON.stringify(liste.slice(0, 4))).toBe(
      JSON.stringify([sansLieu, null, minuscule, session('s4', 'Semences')]),
    );
    expect(liste[4].theme).toBe('Compostage');
  });

  it.each(['{oops', '{"a":1}'])(
    'never writes over %s: the save is refused and the text stays byte for byte',
    (texte) => {
      ouvrir(texte);
      expect(screen.getByText('Aucune session de formation enregistrée.')).toBeTruthy();
      remplir(SAISIE);
      enregistrer();
      expect(statut()).toBe('Registre illisible : modification refusée pour protéger les données enregistrées.');
      expect(stocke()).toBe(texte);
    },
  );

  it('shows the dates with their parts reversed, without a format test, and the status as a badge', () => {
    ouvrir([session('s1', 'Irrigation', { dateDebut: '2026-3-2', statut: 'Terminée' })]);
    const cellules = within(ligne('Irrigation')).getAllByRole('cell');
    expect(cellules.map((c) => c.textContent).slice(3, 6)).toEqual(['2/3/2026', '04/03/2026', 'Terminée']);
  });
});
