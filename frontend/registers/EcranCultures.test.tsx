import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { lireCultures } from '../data/lecteurs';
import { installerStockage } from '../data/storage';
import type { CultureEnregistree } from '../data/types';
import { EcranCultures } from './EcranCultures';

const CLE = 'tivoro-cultures-v1';
const ANCIENNE = 'tivoro.cultures';

const culture = (champs: Record<string, unknown>) => ({
  id: 'c1',
  code: 'CUL-0001',
  culture: 'Mil',
  parcelle: 'Bas-fond',
  parcelleId: '',
  campagne: '2026',
  superficie: 1,
  dateSemis: '',
  variete: '',
  statut: 'En cours',
  observations: '',
  createdAt: '2025-01-01T00:00:00.000Z',
  updatedAt: '2025-01-01T00:00:00.000Z',
  ...champs,
});

const stocker = (cle: string, valeur: unknown) =>
  localStorage.setItem(cle, typeof valeur === 'string' ? valeur : JSON.stringify(valeur));
const stockees = () => JSON.parse(localStorage.getItem(CLE) ?? 'null');
const message = () => document.querySelector('.toast')?.textContent ?? '';

function refuserEcritures() {
  installerStockage({
    getItem: (cle) => localStorage.getItem(cle),
    setItem: () => {
      throw new DOMException('quota', 'QuotaExceededError');
    },
    removeItem: () => {},
    key: (i) => localStorage.key(i),
    get length() {
      return localStorage.length;
    },
  });
}

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('EcranCultures: loading', () => {
  it('carries the older key over when it opens, numbering code-less crops after the stored codes', async () => {
    const ancien = JSON.stringify([
      { culture: 'Mil', parcelle: 'A' },
      { culture: 'Riz', code: 'CUL-0001', parcelle: 'B' },
    ]);
    stocker(ANCIENNE, ancien);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    expect(screen.getAllByRole('row')).toHaveLength(3);
    expect(screen.getByText('CUL-0002')).toBeTruthy();
    expect(stockees().map((c: { code: string; culture: string }) => [c.code, c.culture])).toEqual([
      ['CUL-0002', 'Mil'],
      ['CUL-0001', 'Riz'],
    ]);
    await user.click(screen.getByRole('button', { name: '+ Nouvelle culture' }));
    await user.type(screen.getByLabelText('Libellé parcelle'), 'C');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(stockees().map((c: { code: string; culture: string }) => [c.code, c.culture])).toEqual([
      ['CUL-0003', 'Mil'],
      ['CUL-0002', 'Mil'],
      ['CUL-0001', 'Riz'],
    ]);
    expect(localStorage.getItem(ANCIENNE)).toBe(ancien);
  });

  it('opens without rewriting the register, and keeps what it cannot read through a save', async () => {
    const stockee = { ...culture({}), superficie: 'abc', lot: 'B12' };
    stocker(CLE, [stockee, null, culture({ id: 'c2', code: 'CUL-0002', culture: 'Riz' })]);
    const avant = localStorage.getItem(CLE);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    expect(localStorage.getItem(CLE)).toBe(avant);
    expect(screen.getByText('abc')).toBeTruthy();
    const ligneRiz = screen.getByText('CUL-0002').closest('tr') as HTMLElement;
    await user.click(within(ligneRiz).getByRole('button', { name: 'Modifier' }));
    await user.click(screen.getByRole('button', { name: 'Enregistrer les modifications' }));
    const [premiere, vide, riz] = stockees();
    expect(premiere).toEqual(stockee);
    expect(vide).toBeNull();
    expect(riz).toMatchObject({ id: 'c2', code: 'CUL-0002', culture: 'Riz' });
  });

  it('carries the older crops over once, as every reader of the crops then sees them', () => {
    const ancien = JSON.stringify([
      { culture: 'Mil', parcelle: 'A', parcelleId: 'p1', superficie: 'abc', lot: 'B12' },
      null,
      { parcelle: 'sans culture' },
      { id: 'r7', culture: 'Riz', parcelle: 'B', campagne: '2024', createdAt: '2024-05-01T00:00:00.000Z' },
      { culture: 'Sorgho', code: 'CUL-0003', parcelle: 'C' },
    ]);
    stocker(ANCIENNE, ancien);
    render(<EcranCultures />);
    const reportees = stockees();
    expect(reportees).toHaveLength(3);
    const [mil, riz, sorgho] = reportees;
    // The fields in the record's order, then what the screen does not know.
    expect(Object.keys(mil)).toEqual([...Object.keys(culture({})), 'lot']);
    expect(mil).toMatchObject({ code: 'CUL-0001', parcelleId: 'p1', superficie: 'abc', lot: 'B12' });
    expect(mil.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(riz).toMatchObject({ id: 'r7', code: 'CUL-0002', campagne: '2024', createdAt: '2024-05-01T00:00:00.000Z' });
    expect(sorgho.code).toBe('CUL-0003');
    expect(localStorage.getItem(ANCIENNE)).toBe(ancien);

    // A second opening reads the current register and rewrites nothing: the ids stay.
    cleanup();
    const ecrit = localStorage.getItem(CLE);
    render(<EcranCultures />);
    expect(localStorage.getItem(CLE)).toBe(ecrit);
    expect(lireCultures().map((c) => [c.id, c.code])).toEqual(reportees.map((c: CultureEnregistree) => [c.id, c.code]));
  });

  it('shows the older crops and says so when carrying them over is refused', () => {
    stocker(ANCIENNE, [{ culture: 'Mil', parcelle: 'A' }]);
    refuserEcritures();
    render(<EcranCultures />);
    expect(screen.getByText('CUL-0001')).toBeTruthy();
    expect(message()).toBe("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
    expect(localStorage.getItem(CLE)).toBeNull();
  });

  it('never brings deleted crops back from the older key', () => {
    stocker(ANCIENNE, [{ culture: 'Mil', parcelle: 'A' }]);
    stocker(CLE, []);
    render(<EcranCultures />);
    expect(screen.getByText('Aucune culture')).toBeTruthy();
    expect(localStorage.getItem(CLE)).toBe('[]');
  });

  it.each([
    { cas: 'not JSON', texte: '[{"culture": "Mil"' },
    { cas: 'an object', texte: '{"culture":"Mil"}' },
    { cas: 'no crop name anywhere', texte: '[{"id":"x","parcelle":"A"}]' },
  ])('refuses to write over a current entry that is $cas, even from the older key', async ({ texte }) => {
    stocker(CLE, texte);
    stocker(ANCIENNE, [{ culture: 'Riz', parcelle: 'B' }]);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    expect(message()).toMatch(/^Registre des cultures illisible/);
    await user.click(screen.getAllByRole('button', { name: '+ Nouvelle culture' })[0]);
    await user.type(screen.getByLabelText('Libellé parcelle'), 'Champ');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(message()).toMatch(/^Registre des cultures illisible : enregistrement refusé/);
    expect(localStorage.getItem(CLE)).toBe(texte);
  });

  it('shows what it read and keeps the stored text when storing a change fails', async () => {
    stocker(CLE, [{ culture: 'Sorgho', parcelle: 'A' }]);
    const avant = localStorage.getItem(CLE);
    refuserEcritures();
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    expect(screen.getByText('Sorgho')).toBeTruthy();
    expect(message()).toBe('');
    await user.click(screen.getByRole('button', { name: '+ Nouvelle culture' }));
    await user.type(screen.getByLabelText('Libellé parcelle'), 'B');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(message()).toBe("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
    expect(localStorage.getItem(CLE)).toBe(avant);
  });
});

describe('EcranCultures: saving', () => {
  beforeEach(() => {
    stocker('tivoro-parcelles-v1', [
      { id: 'p1', code: 'PAR-0001', nom: 'Bas-fond', exploitationId: 'e1', statut: 'Active' },
      { id: 'p2', code: 'PAR-0002', nom: 'Sans ferme', exploitationId: '', statut: 'Active' },
      { id: 'p3', code: 'PAR-0003', nom: 'Inactive', exploitationId: 'e1', statut: 'Inactive' },
    ]);
  });

  it('keeps the area as typed: "0.5" reads "0.5", not ".5"', async () => {
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    await user.click(screen.getAllByRole('button', { name: '+ Nouvelle culture' })[0]);
    const surface = screen.getByLabelText<HTMLInputElement>('Superficie (ha)');
    await user.clear(surface);
    await user.type(surface, '0.5');
    expect(surface.value).toBe('0.5');
  });

  it.each([
    { cas: 'a new crop', stockee: null, attendu: '' },
    { cas: 'a crop of 0 ha', stockee: 0, attendu: '' },
    { cas: 'a crop of 2.5 ha', stockee: 2.5, attendu: '2,5' },
  ])('shows the area of $cas as "$attendu"', async ({ stockee, attendu }) => {
    if (stockee !== null) stocker(CLE, [culture({ superficie: stockee })]);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    const bouton = stockee === null ? '+ Nouvelle culture' : 'Modifier';
    await user.click(screen.getAllByRole('button', { name: bouton })[0]);
    expect(screen.getByLabelText<HTMLInputElement>('Superficie (ha)').value).toBe(attendu);
  });

  it('links a crop to an offered parcel and gives the next code', async () => {
    stocker(CLE, [culture({ code: 'CUL-0009' })]);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    await user.click(screen.getByRole('button', { name: '+ Nouvelle culture' }));
    const liste = screen.getByLabelText('Parcelle enregistrée');
    expect(
      within(liste)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['Non liée (historique / saisie libre)', 'PAR-0001 · Bas-fond']);
    await user.selectOptions(liste, 'p1');
    expect(screen.getByLabelText<HTMLInputElement>('Libellé parcelle').value).toBe('Bas-fond');
    await user.selectOptions(screen.getByLabelText('Culture'), 'Niébé');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(message()).toBe('Culture enregistrée.');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(stockees()[0]).toMatchObject({ code: 'CUL-0010', culture: 'Niébé', parcelle: 'Bas-fond', parcelleId: 'p1' });
    await user.click(screen.getByText('Culture enregistrée.'));
    expect(message()).toBe('');
  });

  it('refuses a link to a parcel that became inactive after the dialog opened', async () => {
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    await user.click(screen.getAllByRole('button', { name: '+ Nouvelle culture' })[0]);
    await user.selectOptions(screen.getByLabelText('Parcelle enregistrée'), 'p1');
    stocker('tivoro-parcelles-v1', [
      { id: 'p1', code: 'PAR-0001', nom: 'Bas-fond', exploitationId: 'e1', statut: 'Inactive' },
    ]);
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(message()).toBe('Parcelle inactive, supprimée ou sans exploitation : liaison refusée.');
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(localStorage.getItem(CLE)).toBeNull();
  });

  it('keeps the list and the dialog when the write fails', async () => {
    stocker(CLE, [culture({})]);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    refuserEcritures();
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    await user.clear(screen.getByLabelText('Campagne'));
    await user.type(screen.getByLabelText('Campagne'), '2030');
    await user.click(screen.getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(message()).toBe("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
    expect(screen.getByRole('dialog', { name: 'Modifier la culture' })).toBeTruthy();
    expect(within(screen.getAllByRole('row')[1]).getByText('2026')).toBeTruthy();
    expect(stockees()[0].campagne).toBe('2026');
  });

  it('stores an edited crop with the code and status it was shown with, not the stored blanks', async () => {
    stocker(CLE, [culture({ code: '', statut: 'Abandonnée', campagne: '', notes: 'à garder' })]);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    await user.type(screen.getByLabelText('Libellé parcelle'), ' 2');
    await user.click(screen.getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(message()).toBe('Culture modifiée.');
    expect(stockees()[0]).toMatchObject({
      code: 'CUL-0001',
      statut: 'En cours',
      campagne: String(new Date().getFullYear()),
      parcelle: 'Bas-fond 2',
      notes: 'à garder',
    });
  });

  it('lets a crop with a harvest change its campaign but not its name or its label', async () => {
    stocker(CLE, [culture({ parcelleId: 'p1' })]);
    stocker('tivoro-recoltes-v1', [{ id: 'r1', cultureId: 'c1' }]);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    await user.type(screen.getByLabelText('Libellé parcelle'), ' 2');
    await user.click(screen.getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(message()).toBe('Culture liée à une récolte : parcelle et produit non modifiables.');
    await user.selectOptions(screen.getByLabelText('Parcelle enregistrée'), 'p1');
    await user.clear(screen.getByLabelText('Campagne'));
    await user.type(screen.getByLabelText('Campagne'), '2027');
    await user.click(screen.getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(message()).toBe('Culture modifiée.');
    expect(stockees()[0]).toMatchObject({
      id: 'c1',
      code: 'CUL-0001',
      campagne: '2027',
      parcelleId: 'p1',
      createdAt: '2025-01-01T00:00:00.000Z',
    });
    expect(stockees()[0].updatedAt).not.toBe('2025-01-01T00:00:00.000Z');
  });
});

describe('EcranCultures: deleting', () => {
  it.each([
    {
      cas: 'a linked harvest',
      recoltes: [{ cultureId: 'c1' }],
      attendu: 'Suppression refusée : 1 récolte(s) liée(s) à cette culture.',
    },
    {
      cas: 'an unreadable harvest register',
      recoltes: '[null]',
      attendu: 'Impossible de vérifier les récoltes liées : suppression refusée.',
    },
  ])('refuses with $cas and keeps the crop', async ({ recoltes, attendu }) => {
    stocker(CLE, [culture({})]);
    stocker('tivoro-recoltes-v1', recoltes);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    await user.click(
      within(screen.getByRole('alertdialog', { name: 'Supprimer CUL-0001 ?' })).getByRole('button', {
        name: 'Supprimer',
      }),
    );
    expect(message()).toBe(attendu);
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(stockees()).toHaveLength(1);
  });

  it('deletes a crop without harvests; a press on the backdrop does not cancel', async () => {
    stocker(CLE, [culture({})]);
    const user = userEvent.setup({ delay: null });
    render(<EcranCultures />);
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    await user.pointer({ keys: '[MouseLeft]', target: document.querySelector('.modalBackdrop') as Element });
    const confirmation = screen.getByRole('alertdialog');
    expect(confirmation.textContent).toContain('La culture Mil sera supprimée de cet ordinateur.');
    await user.click(within(confirmation).getByRole('button', { name: 'Supprimer' }));
    expect(message()).toBe('Culture supprimée.');
    expect(stockees()).toEqual([]);
  });
});
