import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import type { Exploitation } from '../data/types';
import { EcranParcelles } from './EcranParcelles';

const fermes = [
  { id: 'e1', code: 'EXP-0001', nom: 'Ferme de Guidan' },
  { id: 'e2', code: 'EXP-0002', nom: 'Ferme de Kollo' },
] as Exploitation[];

const parcelle = (champs: Record<string, unknown>) => ({
  nom: 'Champ',
  exploitationId: 'e1',
  superficie: 2,
  region: 'Dosso',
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

function stocker(cle: string, valeur: unknown) {
  localStorage.setItem(cle, typeof valeur === 'string' ? valeur : JSON.stringify(valeur));
}
const stockees = () => JSON.parse(localStorage.getItem('tivoro-parcelles-v1') ?? 'null');

/** Local storage whose writes are refused, as when the quota is reached. */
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

async function creer(user: ReturnType<typeof userEvent.setup>, champs: Record<string, string>) {
  await user.click(screen.getByRole('button', { name: '+ Nouvelle parcelle' }));
  const dialogue = screen.getByRole('dialog', { name: 'Nouvelle parcelle' });
  for (const [label, valeur] of Object.entries(champs)) {
    const champ = within(dialogue).getByLabelText(label);
    if (champ instanceof HTMLSelectElement) await user.selectOptions(champ, valeur);
    else {
      await user.clear(champ);
      await user.type(champ, valeur);
    }
  }
  await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer' }));
}

const statut = () => screen.getByRole('status').textContent;

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('EcranParcelles: saving', () => {
  it('puts a new parcel first with the next code and the form values, trimmed where the rules say', async () => {
    stocker('tivoro-parcelles-v1', [parcelle({ id: 'a', code: 'PAR-0007' }), parcelle({ id: 'b', code: 'PAR-0012' })]);
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    await creer(user, {
      Nom: '  Bas-fond ',
      'Superficie (ha)': '1.25',
      Exploitation: 'e2',
      'Latitude GPS': ' 13.5 ',
      'Longitude GPS': '2.1',
    });
    expect(statut()).toBe('Enregistrement effectué.');
    const [nouvelle] = stockees();
    expect(Object.keys(nouvelle)).toEqual([
      'nom',
      'exploitationId',
      'superficie',
      'region',
      'commune',
      'village',
      'latitude',
      'longitude',
      'statut',
      'observations',
      'id',
      'code',
      'createdAt',
      'updatedAt',
    ]);
    expect(nouvelle).toMatchObject({
      code: 'PAR-0013',
      nom: 'Bas-fond',
      exploitationId: 'e2',
      superficie: 1.25,
      latitude: '13.5',
    });
    expect(nouvelle.createdAt).toBe(nouvelle.updatedAt);
    const lignes = screen.getAllByRole('row');
    expect(within(lignes[1]).getByText('PAR-0013')).toBeTruthy();
    expect(within(lignes[1]).getByText('Ferme de Kollo')).toBeTruthy();
    expect(within(lignes[1]).getByText('13.5, 2.1')).toBeTruthy();
  });

  it('refuses a GPS point given by half and keeps the dialog open with the typed values', async () => {
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    await creer(user, { Nom: 'Champ', 'Superficie (ha)': '1', 'Latitude GPS': '13.5' });
    expect(statut()).toBe('Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.');
    expect(screen.getByRole<HTMLInputElement>('textbox', { name: 'Latitude GPS' }).value).toBe('13.5');
    expect(localStorage.getItem('tivoro-parcelles-v1')).toBeNull();
  });

  it('tells a refusal inside the open dialog too, the status line under its backdrop keeping it', async () => {
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    await creer(user, { Nom: 'Champ', 'Superficie (ha)': '1,5', 'Latitude GPS': '13,5', 'Longitude GPS': '2.1' });
    const dialogue = screen.getByRole('dialog', { name: 'Nouvelle parcelle' });
    const gps = 'Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.';
    expect(within(dialogue).getByRole('alert').textContent).toBe(gps);
    expect(statut()).toBe(gps);
    await user.clear(within(dialogue).getByLabelText('Latitude GPS'));
    await user.type(within(dialogue).getByLabelText('Latitude GPS'), '13.5');
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer' }));
    expect(statut()).toBe('Enregistrement effectué.');
    expect(stockees()).toMatchObject([{ nom: 'Champ', superficie: 1.5, latitude: '13.5' }]);
  });

  it('never writes over a register that is not JSON, and says why', async () => {
    stocker('tivoro-parcelles-v1', '[{"id":"a", cassé');
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    expect(statut()).toMatch(/^Registre des parcelles illisible/);
    await creer(user, { Nom: 'Champ', 'Superficie (ha)': '1' });
    expect(statut()).toMatch(/^Registre des parcelles illisible : enregistrement refusé/);
    expect(localStorage.getItem('tivoro-parcelles-v1')).toBe('[{"id":"a", cassé');
  });

  it('keeps the list and the stored text when storage refuses the write', async () => {
    stocker('tivoro-parcelles-v1', [parcelle({ id: 'a', code: 'PAR-0001' })]);
    const avant = localStorage.getItem('tivoro-parcelles-v1');
    refuserEcritures();
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    await creer(user, { Nom: 'Neuve', 'Superficie (ha)': '1' });
    expect(statut()).toBe('Erreur : impossible de sauvegarder. Les modifications n’ont pas été appliquées.');
    expect(screen.queryByText('PAR-0002')).toBeNull();
    expect(localStorage.getItem('tivoro-parcelles-v1')).toBe(avant);
  });

  it('carries stored elements it cannot show through a save, in their places, and counts their codes', async () => {
    stocker('tivoro-parcelles-v1', [
      parcelle({ id: 'a', code: 'PAR-0001' }),
      { id: 'sans-nom', code: 'PAR-0004' },
      null,
    ]);
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    expect(screen.getAllByRole('row')).toHaveLength(2);
    await creer(user, { Nom: 'Neuve', 'Superficie (ha)': '1' });
    const liste = stockees();
    expect(liste.map((p: { code?: string } | null) => p?.code ?? null)).toEqual([
      'PAR-0005',
      'PAR-0001',
      'PAR-0004',
      null,
    ]);
  });

  it('shows a field holding an object as its text, and writes that parcel back as stored', async () => {
    const insolite = parcelle({ id: 'a', code: 'PAR-0001', region: { nom: 'Dosso' } });
    stocker('tivoro-parcelles-v1', [insolite]);
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    expect(screen.getByText('{"nom":"Dosso"}')).toBeTruthy();
    await creer(user, { Nom: 'Neuve', 'Superficie (ha)': '1' });
    expect(stockees()[1]).toEqual(insolite);
  });

  it('refuses to keep a farm that no longer exists, then saves once none is chosen', async () => {
    stocker('tivoro-parcelles-v1', [parcelle({ id: 'a', code: 'PAR-0001', exploitationId: 'disparue' })]);
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    expect(within(screen.getAllByRole('row')[1]).getAllByRole('cell')[2].textContent).toBe('—');
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    const dialogue = screen.getByRole('dialog', { name: 'Modifier la parcelle' });
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer' }));
    expect(statut()).toBe('Exploitation inconnue.');
    await user.selectOptions(within(dialogue).getByLabelText('Exploitation'), '');
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer' }));
    expect(statut()).toBe('Enregistrement effectué.');
    expect(stockees()[0]).toMatchObject({
      id: 'a',
      code: 'PAR-0001',
      exploitationId: '',
      createdAt: '2025-01-01T00:00:00.000Z',
    });
    expect(stockees()[0].updatedAt).not.toBe('2025-01-01T00:00:00.000Z');
  });
});

describe('EcranParcelles: links', () => {
  beforeEach(() => {
    stocker('tivoro-parcelles-v1', [parcelle({ id: 'p1', code: 'PAR-0001' })]);
  });

  it.each([
    {
      cas: 'two crops',
      cultures: [
        { culture: 'Mil', parcelleId: 'p1' },
        { culture: 'Riz', parcelleId: 'p1' },
        { culture: 'Mil', parcelleId: 'autre' },
      ],
      recoltes: [],
      attendu: 'Suppression refusée : 2 culture(s) et 0 récolte(s) liées.',
    },
    {
      cas: 'one harvest',
      cultures: [],
      recoltes: [{ parcelleId: 'p1' }],
      attendu: 'Suppression refusée : 0 culture(s) et 1 récolte(s) liées.',
    },
    {
      cas: 'a null crop',
      cultures: [null],
      recoltes: [],
      attendu: 'Impossible de vérifier les liaisons : suppression refusée.',
    },
    {
      cas: 'harvests not JSON',
      cultures: [],
      recoltes: '{',
      attendu: 'Impossible de vérifier les liaisons : suppression refusée.',
    },
  ])('refuses to delete a parcel with $cas', async ({ cultures, recoltes, attendu }) => {
    stocker('tivoro-cultures-v1', cultures);
    stocker('tivoro-recoltes-v1', recoltes);
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    expect(statut()).toBe(attendu);
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(stockees()).toHaveLength(1);
  });

  it('counts crops still under the older key when the current one is absent', async () => {
    stocker('tivoro.cultures', [{ culture: 'Mil', parcelleId: 'p1' }]);
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    expect(statut()).toBe('Suppression refusée : 1 culture(s) et 0 récolte(s) liées.');
  });

  it('checks the links again on confirmation', async () => {
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    const confirmation = screen.getByRole('alertdialog', { name: 'Confirmer la suppression' });
    expect(confirmation.textContent).toContain('Supprimer définitivement la parcelle PAR-0001 ?');
    stocker('tivoro-recoltes-v1', [{ parcelleId: 'p1' }]);
    await user.click(within(confirmation).getByRole('button', { name: 'Supprimer définitivement' }));
    expect(statut()).toBe('Suppression refusée : 0 culture(s) et 1 récolte(s) liées.');
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(stockees()).toHaveLength(1);
  });

  it('deletes an unlinked parcel, and keeps it when the write fails', async () => {
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    refuserEcritures();
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    await user.click(screen.getByRole('button', { name: 'Supprimer définitivement' }));
    expect(statut()).toBe('Erreur : impossible de sauvegarder. Les modifications n’ont pas été appliquées.');
    expect(screen.getByText('PAR-0001')).toBeTruthy();
    installerStockage(null);
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    await user.click(screen.getByRole('button', { name: 'Supprimer définitivement' }));
    expect(statut()).toBe('Parcelle supprimée.');
    expect(screen.getByText('Aucune parcelle enregistrée')).toBeTruthy();
    expect(stockees()).toEqual([]);
  });

  it('lets a linked parcel change its name but not its status', async () => {
    stocker('tivoro-cultures-v1', [{ culture: 'Mil', parcelleId: 'p1' }]);
    const user = userEvent.setup({ delay: null });
    render(<EcranParcelles exploitations={fermes} />);
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    const dialogue = screen.getByRole('dialog');
    await user.selectOptions(within(dialogue).getByLabelText('Statut'), 'Inactive');
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer' }));
    expect(statut()).toBe('Parcelle liée à une culture ou récolte : exploitation et statut non modifiables.');
    await user.selectOptions(within(dialogue).getByLabelText('Statut'), 'Active');
    await user.type(within(dialogue).getByLabelText('Nom'), ' haut');
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer' }));
    expect(statut()).toBe('Enregistrement effectué.');
    expect(stockees()[0].nom).toBe('Champ haut');
  });
});
