import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { EcranUtilisateurs } from './EcranUtilisateurs';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';

const CLE = 'tivoro-utilisateurs-v1';

let stockage: StockageDeTest;

beforeEach(() => {
  stockage = installerStockageDeTest();
});

afterEach(() => {
  cleanup();
  installerStockage(null);
});

const stocke = () => JSON.parse(stockage.donnees.get(CLE) ?? 'null');

function ligneDe(nom: RegExp) {
  return screen.getByRole('row', { name: nom });
}

async function creer(user: ReturnType<typeof userEvent.setup>, champs: Record<string, string>) {
  await user.click(screen.getByRole('button', { name: '+ Nouvel utilisateur' }));
  for (const [label, valeur] of Object.entries(champs)) {
    await user.type(screen.getByLabelText(label), valeur);
  }
  await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
}

const compteur = (label: string) => screen.getByText(label).previousElementSibling?.textContent;

describe('users screen', () => {
  it('adds a user, then edits it while suspending it, writing the list after each change', async () => {
    const user = userEvent.setup({ delay: null });
    render(<EcranUtilisateurs />);
    expect(stocke()).toEqual([]);
    expect(
      screen.getByText(/Aucun utilisateur à afficher\. Utilisez « Nouvel utilisateur » pour créer la première fiche\./),
    ).toBeTruthy();

    await creer(user, {
      'Nom *': ' Issoufou ',
      'Prénom *': 'Aïcha',
      'Identifiant *': ' aissoufou ',
      Fonction: 'Agronome ',
    });
    expect(screen.queryByRole('heading', { name: 'Créer un utilisateur' })).toBeNull();
    expect(stocke()).toEqual([
      expect.objectContaining({
        nom: 'Issoufou',
        identifiant: 'aissoufou',
        fonction: 'Agronome ',
        structure: '',
        role: 'Agent de terrain',
        statut: 'Actif',
      }),
    ]);
    expect(within(ligneDe(/Aïcha Issoufou/)).getByText('—')).toBeTruthy();
    expect(compteur('Comptes actifs')).toBe('1');

    await user.click(within(ligneDe(/Aïcha Issoufou/)).getByRole('button', { name: 'Modifier' }));
    expect(screen.getByRole('heading', { name: "Modifier l'utilisateur" })).toBeTruthy();
    await user.click(within(ligneDe(/Aïcha Issoufou/)).getByRole('button', { name: 'Suspendre' }));
    await user.selectOptions(screen.getByLabelText('Rôle administratif'), 'Administrateur');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(stocke()[0]).toMatchObject({ role: 'Administrateur', statut: 'Suspendu' });
    expect(compteur('Comptes actifs')).toBe('0');
    expect(compteur('Profils administrateurs')).toBe('1');
  });

  it('filters by status and reactivates a suspended user', async () => {
    stockage.donnees.set(
      CLE,
      JSON.stringify([
        {
          nom: 'Issoufou',
          prenom: 'Aïcha',
          identifiant: 'aissoufou',
          fonction: '',
          structure: '',
          role: 'Administrateur',
          id: 'u1',
          statut: 'Suspendu',
          createdAt: '2026-01-01T00:00:00.000Z',
        },
      ]),
    );
    const user = userEvent.setup({ delay: null });
    render(<EcranUtilisateurs />);
    await user.selectOptions(screen.getByLabelText('Filtrer par statut'), 'Actif');
    expect(screen.queryByRole('row', { name: /Aïcha Issoufou/ })).toBeNull();
    expect(screen.getByText('0 résultat(s)')).toBeTruthy();
    await user.selectOptions(screen.getByLabelText('Filtrer par statut'), 'Tous');
    await user.click(within(ligneDe(/Aïcha Issoufou/)).getByRole('button', { name: 'Réactiver' }));
    expect(stocke()[0].statut).toBe('Actif');
  });

  it('keeps the form open with its refusal and changes nothing', async () => {
    stockage.donnees.set(
      CLE,
      JSON.stringify([
        {
          nom: 'Garba',
          prenom: 'Hawa',
          identifiant: 'hgarba',
          fonction: '',
          structure: '',
          role: 'Comptable',
          id: 'u1',
          statut: 'Actif',
          createdAt: '2026-01-01T00:00:00.000Z',
        },
      ]),
    );
    const avant = stockage.donnees.get(CLE);
    const user = userEvent.setup({ delay: null });
    render(<EcranUtilisateurs />);

    await creer(user, { 'Nom *': '  ', 'Prénom *': 'Idé', 'Identifiant *': 'isani' });
    expect(screen.getByText('Nom, prénom et identifiant sont obligatoires.')).toBeTruthy();
    await user.clear(screen.getByLabelText('Nom *'));
    await user.type(screen.getByLabelText('Nom *'), 'Sani');
    await user.clear(screen.getByLabelText('Identifiant *'));
    await user.type(screen.getByLabelText('Identifiant *'), 'HGARBA');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(screen.getByText('Cet identifiant existe déjà.')).toBeTruthy();
    expect(stockage.donnees.get(CLE)).toBe(avant);
    expect(screen.getByText('1 résultat(s)')).toBeTruthy();
  });

  it('shows a change whose write failed, then stores it with the next change', async () => {
    const user = userEvent.setup({ delay: null });
    render(<EcranUtilisateurs />);
    stockage.refuser.add(CLE);
    await creer(user, { 'Nom *': 'Sani', 'Prénom *': 'Idé', 'Identifiant *': 'isani' });
    expect(screen.getByRole('alert').textContent).toBe("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
    expect(ligneDe(/Idé Sani/)).toBeTruthy();
    expect(stocke()).toEqual([]);

    stockage.refuser.delete(CLE);
    await user.click(within(ligneDe(/Idé Sani/)).getByRole('button', { name: 'Suspendre' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(stocke()).toEqual([expect.objectContaining({ identifiant: 'isani', statut: 'Suspendu' })]);
  });

  it.each([
    { cas: 'not JSON', texte: '[{"nom":' },
    { cas: 'an object', texte: '{"nom":"Garba"}' },
    { cas: 'a list with a non-record', texte: '[null]' },
  ])('never writes over a register that is $cas', async ({ texte }) => {
    stockage.donnees.set(CLE, texte);
    const user = userEvent.setup({ delay: null });
    render(<EcranUtilisateurs />);
    expect(screen.getByRole('alert').textContent).toBe(
      "Registre des utilisateurs illisible : les données enregistrées sont conservées et aucune modification n'est possible.",
    );
    await creer(user, { 'Nom *': 'Sani', 'Prénom *': 'Idé', 'Identifiant *': 'isani' });
    expect(
      screen.getByText(
        'Registre des utilisateurs illisible : enregistrement refusé pour protéger les données enregistrées.',
      ),
    ).toBeTruthy();
    expect(stockage.instantane()).toEqual({ [CLE]: texte });
  });

  describe.each([
    { cas: 'without an id', ids: [undefined, undefined] },
    { cas: 'sharing one id', ids: ['u1', 'u1'] },
  ])('two users stored $cas', ({ ids }) => {
    const deux = [
      { nom: 'Issoufou', prenom: 'Aïcha', identifiant: 'aissoufou', fonction: '', structure: '', role: 'Comptable' },
      { nom: 'Garba', prenom: 'Hawa', identifiant: 'hgarba', fonction: '', structure: '', role: 'Consultant' },
    ].map((u, rang) => ({ ...u, id: ids[rang], statut: 'Actif', createdAt: '2026-01-05T08:00:00.000Z' }));
    beforeEach(() => stockage.donnees.set(CLE, JSON.stringify(deux)));

    it('suspends only the one chosen', async () => {
      const user = userEvent.setup({ delay: null });
      render(<EcranUtilisateurs />);
      await user.click(within(ligneDe(/Aïcha Issoufou/)).getByRole('button', { name: 'Suspendre' }));
      expect(stocke()).toEqual([{ ...deux[0], statut: 'Suspendu' }, deux[1]]);
    });

    it('edits only the one chosen, even after the other is suspended, and checks it against the other', async () => {
      const user = userEvent.setup({ delay: null });
      render(<EcranUtilisateurs />);
      await user.click(within(ligneDe(/Hawa Garba/)).getByRole('button', { name: 'Modifier' }));
      await user.click(within(ligneDe(/Aïcha Issoufou/)).getByRole('button', { name: 'Suspendre' }));
      const identifiant = screen.getByLabelText('Identifiant *');
      await user.clear(identifiant);
      await user.type(identifiant, 'AISSOUFOU');
      await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
      expect(screen.getByText('Cet identifiant existe déjà.')).toBeTruthy();
      await user.clear(identifiant);
      await user.type(identifiant, 'hawa');
      await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
      expect(stocke()).toEqual([
        { ...deux[0], statut: 'Suspendu' },
        { ...deux[1], identifiant: 'hawa' },
      ]);
    });
  });

  it('shows stored records whose fields are not texts without breaking', () => {
    stockage.donnees.set(
      CLE,
      JSON.stringify([{ nom: { x: 1 }, prenom: 'Hawa', identifiant: 7, id: 'u1', statut: 'Actif', role: 'Comptable' }]),
    );
    render(<EcranUtilisateurs />);
    expect(ligneDe(/Hawa/)).toBeTruthy();
  });
});
