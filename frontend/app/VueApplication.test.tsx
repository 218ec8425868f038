import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installerPontDeTest, retirerPontDeTest } from '../backup/pontDeTest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { prechargerEcrans } from './catalogue';
import { VueApplication } from './VueApplication';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  installerStockage(null);
  retirerPontDeTest();
});

function producteur(n: number, champs: Record<string, string> = {}) {
  return {
    id: `p${n}`,
    code: `PRO-000${n}`,
    nom: `Nom${n}`,
    prenom: `Prénom${n}`,
    sexe: 'Homme',
    categorieAge: '',
    region: '',
    commune: '',
    statut: 'Actif',
    ...champs,
  };
}

const navigation = () => screen.getByRole('navigation', { name: 'Modules TIVORO' });

describe('root view frame', () => {
  it('opens on the dashboard with the default organisation and creates no key', () => {
    const stockage = installerStockageDeTest();
    const { container } = render(<VueApplication />);
    expect(screen.getByRole('status', { name: 'Chargement de TIVORO Quorel' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(899));
    expect(screen.queryByRole('status', { name: 'Chargement de TIVORO Quorel' })).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole('status', { name: 'Chargement de TIVORO Quorel' })).toBeNull();

    expect(container.querySelector('.workspace strong')?.textContent).toBe('Coopérative pilote');
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Bonjour, Administrateur');
    expect(container.querySelector('.topbar p')?.textContent).toBe(
      'Coopérative pilote · votre espace TIVORO est prêt.',
    );
    expect(screen.getByText('Pilotez l’impact de votre structure')).toBeTruthy();
    expect(stockage.instantane()).toEqual({});
  });

  it('lists the 25 modules in catalogue order and marks the active one', async () => {
    installerStockageDeTest();
    render(<VueApplication />);
    await act(prechargerEcrans);
    const boutons = within(navigation()).getAllByRole('button');
    expect(boutons).toHaveLength(25);
    expect(boutons.map((b) => b.querySelector('strong')?.textContent).slice(0, 3)).toEqual([
      'Tableau de bord',
      'Producteurs',
      'Exploitations',
    ]);
    expect(boutons[24].querySelector('strong')?.textContent).toBe('Paramètres');
    expect(boutons[0].className).toBe('active');

    fireEvent.click(boutons[19]);
    expect(boutons[19].className).toBe('active');
    expect(boutons[0].className).toBe('');
    expect(screen.getByRole('heading', { level: 1, name: 'Business Intelligence' })).toBeTruthy();
  });

  it('shows "À configurer" and the bare line for an organisation without a name', () => {
    installerStockageDeTest({
      'tivoro-structure': JSON.stringify({ nom: '', type: 'ONG', region: '', commune: '', responsable: 'Mariama' }),
    });
    const { container } = render(<VueApplication />);
    expect(container.querySelector('.workspace strong')?.textContent).toBe('À configurer');
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Bonjour, Mariama');
    expect(container.querySelector('.topbar p')?.textContent).toBe(' · votre espace TIVORO est prêt.');
  });

  it('stops start-up with the message and draws no frame', () => {
    const cles = { 'tivoro-recoltes-entrees-stock-v1': '[{"pas du JSON' };
    const stockage = installerStockageDeTest(cles);
    render(<VueApplication />);
    expect(screen.getByRole('alert').textContent).toContain(
      'Registre des entrées récoltes illisible : ne pas poursuivre',
    );
    expect(screen.queryByRole('navigation')).toBeNull();
    act(() => vi.advanceTimersByTime(5000));
    expect(stockage.instantane()).toEqual(cles);
  });

  it('starts the automatic backup once after the first render, and shows the backup panel in the settings', async () => {
    installerStockageDeTest({ 'tivoro-producteurs-v1': JSON.stringify([producteur(1)]) });
    const invoke = installerPontDeTest();
    render(
      <StrictMode>
        <VueApplication />
      </StrictMode>,
    );
    // The update banner asks the host too, 4 s later: only the backups count here.
    const sauvegardes = () => invoke.mock.calls.filter(([nom]) => nom === 'save_backup').map(([, args]) => args.motif);
    await vi.waitFor(() => expect(sauvegardes()).toEqual(['auto']));
    await act(async () => vi.advanceTimersByTime(5000));
    expect(sauvegardes()).toEqual(['auto']);

    await act(prechargerEcrans);
    fireEvent.click(within(navigation()).getAllByRole('button')[24]);
    const carte = screen.getByText('03 · PROTECTION').parentElement as HTMLElement;
    expect(within(carte).getByRole('heading', { name: '💾 Données et sauvegardes' })).toBeTruthy();
    expect(within(carte).getByText('1 enregistrement(s)')).toBeTruthy();
  });

  it('warns about an unreadable register and keeps its text', () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': '{"id":"x"}' });
    render(<VueApplication />);
    expect(screen.getByRole('alert').textContent).toContain('Registre illisible : Producteurs.');
    fireEvent.click(within(navigation()).getAllByRole('button')[1]);
    fireEvent.click(within(navigation()).getAllByRole('button')[0]);
    expect(stockage.donnees.get('tivoro-producteurs-v1')).toBe('{"id":"x"}');
  });
});

describe('sales and finances as parts of the root view', () => {
  it('refuses a client over an unreadable register, and a payment shows at once in Finances', () => {
    const stockage = installerStockageDeTest({
      'tivoro-commercialisation-clients-v1': 'pas du JSON',
      'tivoro-commercialisation-ventes-v1': JSON.stringify([
        { id: 'v1', code: 'VTE-0001', client: 'Alpha', total: 25000, createdAt: '2026-03-02T09:00:00.000Z' },
      ]),
    });
    render(<VueApplication />);
    expect(screen.getByRole('alert').textContent).toContain('Registre illisible : Clients.');
    fireEvent.click(within(navigation()).getByRole('button', { name: /Commercialisation/ }));
    fireEvent.click(screen.getByRole('button', { name: '+ Nouveau client' }));
    const client = screen.getByRole('dialog', { name: 'Nouveau client' });
    fireEvent.change(within(client).getByLabelText('Nom / raison sociale'), { target: { value: 'Alpha' } });
    fireEvent.submit(within(client).getByRole('button', { name: 'Enregistrer le client' }));
    expect(document.querySelector('.toast')?.textContent).toBe(
      'Registre des clients illisible : enregistrement refusé pour protéger les données enregistrées.',
    );
    expect(stockage.donnees.get('tivoro-commercialisation-clients-v1')).toBe('pas du JSON');
    fireEvent.click(within(client).getByRole('button', { name: 'Annuler' }));

    fireEvent.click(screen.getByRole('button', { name: '+ Encaisser' }));
    fireEvent.submit(screen.getByRole('button', { name: 'Confirmer l’encaissement réel' }));
    fireEvent.click(within(navigation()).getByRole('button', { name: /Finances/ }));
    const recettes = screen.getByText('entrées enregistrées').parentElement;
    expect(recettes?.querySelector('strong')?.textContent?.replace(/\s/g, ' ')).toBe('25 000 FCFA');
    const ligne = screen.getByRole('row', { name: /FIN-0001/ });
    expect(within(ligne).getByRole('button', { name: 'Modifier' })).toHaveProperty('disabled', true);
  });

  it('while a payment journal cannot be replayed, refuses finance entries and payments, and keeps every key', () => {
    const cles = {
      'tivoro-encaissement-journal-16f1': JSON.stringify({
        paiement: { id: 'p1', venteId: 'v1', montant: 5000, financeId: 'autre' },
        operation: { id: 'f1', code: 'FIN-0002', type: 'Recette', montant: 5000 },
      }),
      'tivoro-finances-v1': JSON.stringify([{ id: 'f0', code: 'FIN-0001', type: 'Dépense', montant: 800 }]),
      'tivoro-commercialisation-ventes-v1': JSON.stringify([
        { id: 'v1', code: 'VTE-0001', client: 'Alpha', total: 25000, createdAt: '2026-03-02T09:00:00.000Z' },
      ]),
    };
    const stockage = installerStockageDeTest(cles);
    render(<VueApplication />);
    expect(screen.getByRole('alert').textContent).toContain('Registre illisible : Encaissements, Finances.');
    const toast = () => document.querySelector('.toast')?.textContent;

    fireEvent.click(within(navigation()).getByRole('button', { name: /Finances/ }));
    fireEvent.click(screen.getByRole('button', { name: '+ Nouvelle opération' }));
    const dialogue = screen.getByRole('dialog', { name: 'Nouvelle opération' });
    fireEvent.change(within(dialogue).getByLabelText('Libellé'), { target: { value: 'Transport' } });
    fireEvent.submit(within(dialogue).getByRole('button', { name: 'Créer l’opération' }));
    expect(toast()).toBe('Registre illisible : modification refusée pour protéger les données enregistrées.');
    fireEvent.click(within(dialogue).getByRole('button', { name: 'Annuler' }));

    fireEvent.click(within(navigation()).getByRole('button', { name: /Commercialisation/ }));
    fireEvent.click(screen.getByRole('button', { name: '+ Encaisser' }));
    fireEvent.submit(screen.getByRole('button', { name: 'Confirmer l’encaissement réel' }));
    expect(toast()).toBe('Reprise en attente : redémarrez avant un autre paiement');
    expect(stockage.instantane()).toEqual(cles);
  });
});

describe('dashboard', () => {
  it('invites to add a producer when there is none', () => {
    installerStockageDeTest();
    render(<VueApplication />);
    expect(screen.getByText('Aucun producteur enregistré')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Ajouter un producteur' })).toBeTruthy();
    const impact = screen.getByLabelText('Indicateurs d’impact');
    expect(within(impact).getByText('aucune donnée')).toBeTruthy();
  });

  it('shows the first four producers of the register with their place', () => {
    const producteurs = [
      producteur(1, { commune: 'Dosso', region: 'Dosso' }),
      producteur(2, { region: 'Tahoua' }),
      producteur(3, { statut: 'Inactif' }),
      producteur(4),
      producteur(5),
      producteur(6),
    ];
    installerStockageDeTest({ 'tivoro-producteurs-v1': JSON.stringify(producteurs) });
    const { container } = render(<VueApplication />);
    const lignes = [...container.querySelectorAll('.recentList button')];
    expect(lignes.map((l) => l.querySelector('small')?.textContent)).toEqual([
      'PRO-0001 · Dosso',
      'PRO-0002 · Tahoua',
      'PRO-0003 · Localisation non renseignée',
      'PRO-0004 · Localisation non renseignée',
    ]);
    expect(lignes[0].querySelector('.avatar')?.textContent).toBe('PN');
    expect(lignes[2].querySelector('.status')?.className).toBe('status');
    expect(lignes[0].querySelector('.status')?.className).toBe('status activeStatus');
  });

  it('opens the organisation dialog over the dashboard, and edits show in the frame at once', () => {
    installerStockageDeTest();
    const { container } = render(<VueApplication />);
    fireEvent.click(screen.getByRole('button', { name: 'Configurer la structure' }));
    const dialogue = screen.getByRole('dialog', { name: 'Votre structure' });
    expect(screen.getByText('Pilotez l’impact de votre structure')).toBeTruthy();
    const nom = within(dialogue).getAllByRole('textbox')[0];
    fireEvent.change(nom, { target: { value: 'Coopérative de Kollo' } });
    expect(container.querySelector('.workspace strong')?.textContent).toBe('Coopérative de Kollo');
  });

  it('moves the campaign cards to the new year at the first change of module after midnight on 31 December', () => {
    vi.setSystemTime(new Date(2026, 11, 31, 23, 59, 50));
    installerStockageDeTest({
      'tivoro-recoltes-v1': JSON.stringify([
        { id: 'r1', quantite: 40, dateRecolte: '2026-12-31' },
        { id: 'r2', quantite: 25, dateRecolte: '2025-10-02' },
      ]),
    });
    render(<VueApplication />);
    const cartes = () =>
      [...screen.getByLabelText('Comparaison des campagnes').querySelectorAll('article')]
        .slice(0, 2)
        .map((carte) => `${carte.querySelector('span')?.textContent} ${carte.querySelector('strong')?.textContent}`);
    expect(cartes()).toEqual(['Campagne 2026 40', 'Campagne 2025 25']);

    vi.setSystemTime(new Date(2027, 0, 1, 0, 0, 10));
    const [tableauDeBord, producteurs] = within(navigation()).getAllByRole('button');
    fireEvent.click(producteurs);
    fireEvent.click(tableauDeBord);
    expect(cartes()).toEqual(['Campagne 2027 0', 'Campagne 2026 40']);
  });

  it('shows receipts, expenses and a negative balance in FCFA', () => {
    installerStockageDeTest({
      'tivoro-finances-v1': JSON.stringify([
        { id: 'a', type: 'Recette', montant: 1500 },
        { id: 'b', type: 'Dépense', montant: 2000 },
      ]),
    });
    render(<VueApplication />);
    const gestion = screen.getByLabelText('Indicateurs économiques');
    const solde = within(gestion).getByText('Solde').parentElement;
    expect(solde?.querySelector('strong')?.textContent?.replace(/\s/g, ' ')).toBe('-500 FCFA');
  });
});
