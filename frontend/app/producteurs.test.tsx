import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { VueApplication } from './VueApplication';

const CLE = 'tivoro-producteurs-v1';

const producteur = (champs: Record<string, unknown>) => ({
  nom: 'Moussa',
  prenom: 'Issa',
  sexe: 'Homme',
  categorieAge: '',
  telephone: '',
  region: 'Dosso',
  commune: 'Gaya',
  village: '',
  production: 'Céréales',
  statut: 'Actif',
  id: 'p1',
  code: 'PRO-0001',
  createdAt: '2025-01-01T00:00:00.000Z',
  ...champs,
});

function demarrer(stockage: Record<string, unknown> = {}) {
  const textes = Object.fromEntries(
    Object.entries(stockage).map(([cle, v]) => [cle, typeof v === 'string' ? v : JSON.stringify(v)]),
  );
  const memoire = installerStockageDeTest(textes);
  const user = userEvent.setup({ delay: null });
  render(<VueApplication />);
  return { memoire, user };
}

async function ouvrirModule(user: ReturnType<typeof userEvent.setup>, label: string) {
  const nav = screen.getByRole('navigation', { name: 'Modules TIVORO' });
  await user.click(within(nav).getByText(label).closest('button') as HTMLElement);
}

const lignes = () => screen.getAllByRole('row').slice(1);
const toast = () => document.querySelector('.toast')?.textContent ?? '';

afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('producers screen', () => {
  it('creates PRO-0001 from the organisation place and shows the toast only once stored', async () => {
    const { memoire, user } = demarrer({
      'tivoro-structure': { nom: 'Coop', type: 'Coopérative', region: 'Maradi', commune: 'Tessaoua', responsable: '' },
    });
    await ouvrirModule(user, 'Producteurs');
    expect(screen.getByText('Votre registre est vide')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: '+ Ajouter un producteur' }));
    const dialogue = screen.getByRole('dialog', { name: 'Nouveau producteur' });
    expect(within(dialogue).getByLabelText<HTMLInputElement>('Région').value).toBe('Maradi');
    await user.type(within(dialogue).getByLabelText('Prénom'), 'Awa');
    await user.type(within(dialogue).getByLabelText('Nom'), 'Sani{Enter}');
    expect(toast()).toBe('✓ Producteur enregistré');
    expect(screen.queryByRole('dialog')).toBeNull();
    const [stocke] = JSON.parse(memoire.donnees.get(CLE) ?? '[]');
    expect(stocke).toMatchObject({
      code: 'PRO-0001',
      prenom: 'Awa',
      nom: 'Sani',
      region: 'Maradi',
      commune: 'Tessaoua',
      statut: 'Actif',
    });
    expect(within(lignes()[0]).getByText('AS')).toBeTruthy();
    expect(within(lignes()[0]).getByText('Tessaoua, Maradi')).toBeTruthy();
  });

  it('says a refused write failed, keeps the dialog, the list and the stored text', async () => {
    const { memoire, user } = demarrer({ [CLE]: [producteur({})] });
    memoire.refuser.add(CLE);
    const avant = memoire.donnees.get(CLE);
    await ouvrirModule(user, 'Producteurs');
    await user.click(screen.getByRole('button', { name: '+ Ajouter un producteur' }));
    await user.type(screen.getByLabelText('Prénom'), 'Awa');
    await user.type(screen.getByLabelText('Nom'), 'Sani');
    await user.click(screen.getByRole('button', { name: 'Créer le producteur' }));
    expect(toast()).not.toContain('enregistré');
    expect(toast()).toContain('impossible');
    expect(screen.getByRole('dialog', { name: 'Nouveau producteur' })).toBeTruthy();
    expect(lignes()).toHaveLength(1);
    expect(memoire.donnees.get(CLE)).toBe(avant);
  });

  it('edits in place without touching identity or position', async () => {
    const { memoire, user } = demarrer({
      [CLE]: [producteur({ id: 'p2', code: 'PRO-0002', prenom: 'Awa', nom: 'Sani', extra: 'gardé' }), producteur({})],
    });
    await ouvrirModule(user, 'Producteurs');
    await user.click(within(lignes()[0]).getByRole('button', { name: 'Modifier' }));
    const dialogue = screen.getByRole('dialog', { name: 'Modifier le producteur' });
    await user.selectOptions(within(dialogue).getByLabelText('Statut'), 'Inactif');
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(toast()).toBe('✓ Producteur modifié');
    const stockes = JSON.parse(memoire.donnees.get(CLE) ?? '[]');
    expect(stockes[0]).toEqual(
      producteur({ id: 'p2', code: 'PRO-0002', prenom: 'Awa', nom: 'Sani', extra: 'gardé', statut: 'Inactif' }),
    );
    expect(stockes[1].id).toBe('p1');
  });

  it('edits and deletes one producer without an id, leaving the others and odd elements as stored', async () => {
    const sansId = (prenom: string) => {
      const { id: _id, ...reste } = producteur({ prenom });
      return reste;
    };
    const etrange = { ...sansId('Objet'), nom: { texte: 'Moussa' } };
    const { memoire, user } = demarrer({ [CLE]: [sansId('Awa'), null, sansId('Idé'), etrange] });
    await ouvrirModule(user, 'Producteurs');
    expect(lignes()).toHaveLength(3);
    expect(within(lignes()[2]).getByText('Objet {"texte":"Moussa"}')).toBeTruthy();
    await user.click(within(lignes()[1]).getByRole('button', { name: 'Modifier' }));
    const dialogue = screen.getByRole('dialog', { name: 'Modifier le producteur' });
    await user.selectOptions(within(dialogue).getByLabelText('Statut'), 'Inactif');
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(JSON.parse(memoire.donnees.get(CLE) ?? '[]')).toEqual([
      sansId('Awa'),
      null,
      { ...sansId('Idé'), statut: 'Inactif' },
      etrange,
    ]);
    await user.click(within(lignes()[0]).getByRole('button', { name: 'Supprimer' }));
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Supprimer définitivement' }));
    expect(JSON.parse(memoire.donnees.get(CLE) ?? '[]')).toEqual([
      null,
      { ...sansId('Idé'), statut: 'Inactif' },
      etrange,
    ]);
  });

  it('keeps search and filter across a module change, and resets them', async () => {
    const { user } = demarrer({
      [CLE]: [producteur({ id: 'p2', code: 'PRO-0002', statut: 'Inactif', nom: 'Sani' }), producteur({})],
    });
    await ouvrirModule(user, 'Producteurs');
    await user.type(screen.getByRole('searchbox', { name: 'Rechercher un producteur' }), 'zzz');
    expect(screen.getByText('Aucun résultat')).toBeTruthy();
    await user.clear(screen.getByRole('searchbox'));
    await user.selectOptions(screen.getByRole('combobox', { name: 'Statut' }), 'Inactif');
    await ouvrirModule(user, 'Stocks');
    await ouvrirModule(user, 'Producteurs');
    expect(lignes().map((l) => within(l).getAllByRole('cell')[0].textContent)).toEqual(['PRO-0002']);
    await user.click(screen.getByRole('button', { name: 'Réinitialiser' }));
    expect(lignes()).toHaveLength(2);
  });

  it('deletes after confirmation; the farms then show "Non rattachée" and the next code reuses the number', async () => {
    const { memoire, user } = demarrer({
      [CLE]: [producteur({ id: 'p2', code: 'PRO-0002', prenom: 'Awa', nom: 'Sani' }), producteur({})],
      'tivoro-exploitations-v1': [
        {
          id: 'e1',
          code: 'EXP-0001',
          nom: 'Ferme',
          producteurId: 'p2',
          type: 'Autre',
          region: '',
          departement: '',
          commune: '',
          village: '',
          superficie: 1,
          orientation: 'Mixte',
          statut: 'Active',
          createdAt: '',
        },
      ],
    });
    await ouvrirModule(user, 'Producteurs');
    await user.click(within(lignes()[0]).getByRole('button', { name: 'Supprimer' }));
    const confirmation = screen.getByRole('alertdialog', { name: 'Supprimer ce producteur ?' });
    expect(confirmation.textContent).toContain('La fiche de Awa Sani sera supprimée de cet ordinateur.');
    await user.click(within(confirmation).getByRole('button', { name: 'Supprimer définitivement' }));
    expect(toast()).toBe('✓ Producteur supprimé');
    expect(JSON.parse(memoire.donnees.get(CLE) ?? '[]').map((p: { id: string }) => p.id)).toEqual(['p1']);
    await ouvrirModule(user, 'Exploitations');
    expect(within(lignes()[0]).getByText('Non rattachée')).toBeTruthy();
    await ouvrirModule(user, 'Producteurs');
    await user.click(screen.getByRole('button', { name: '+ Ajouter un producteur' }));
    await user.type(screen.getByLabelText('Prénom'), 'Nouveau');
    await user.type(screen.getByLabelText('Nom'), 'Venu{Enter}');
    expect(JSON.parse(memoire.donnees.get(CLE) ?? '[]')[0].code).toBe('PRO-0002');
  });
});
