import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { EcranDecision } from './EcranDecision';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';

afterEach(() => {
  cleanup();
  installerStockage(null);
});

const tuile = (label: string) => {
  const article = screen.getByRole('article', { name: label });
  return [article.querySelector('strong')?.textContent, article.querySelector('small')?.textContent];
};
const etats = () =>
  screen
    .getAllByRole('row')
    .slice(1)
    .map((ligne) => [...(ligne as HTMLTableRowElement).cells].map((c) => c.textContent));

describe('decision counters screen', () => {
  it('names an unreadable source, averages individual yields and changes nothing stored', async () => {
    const stockage = installerStockageDeTest({
      'tivoro-producteurs-v1': '[{"id":"p1"},{"id":"p2"},null]',
      'tivoro-logistique-v1': '{}',
      'tivoro-transformation-v1': JSON.stringify([
        { statut: 'Terminée', quantiteEntree: '200', quantiteSortie: '100', unite: 'kg' },
        { statut: 'En cours', quantiteEntree: 10, quantiteSortie: 10, unite: 'sacs' },
      ]),
      'tivoro-equipements-phase18-v1': '[{"code":"EQP-0001"}]',
    });
    const avant = stockage.instantane();
    const user = userEvent.setup({ delay: null });
    render(<EcranDecision />);

    expect(tuile('Enregistrements analysés')).toEqual(['5', 'Toutes sources confondues']);
    expect(tuile('Sources avec données')).toEqual(['3 / 12', 'Modules détectés']);
    expect(tuile('Livraisons effectuées')).toEqual(['0', '0 livraison(s) au total']);
    expect(tuile('Lots terminés')).toEqual(['1', '2 lot(s) au total']);
    expect(screen.getByText('75 %')).toBeTruthy();
    expect(etats()).toEqual([
      ['Producteurs', 'Production', '2', 'Données disponibles'],
      ['Exploitations', 'Production', '0', 'Aucune donnée'],
      ['Parcelles', 'Production', '0', 'Aucune donnée'],
      ['Cultures', 'Production', '0', 'Aucune donnée'],
      ['Récoltes', 'Production', '0', 'Aucune donnée'],
      ['Stocks', 'Production', '0', 'Aucune donnée'],
      ['Équipements', 'Organisation', '1', 'Données disponibles'],
      ['Ressources humaines', 'Organisation', '0', 'Aucune donnée'],
      ['Formations', 'Organisation', '0', 'Aucune donnée'],
      ['Qualité', 'Opérations', '0', 'Aucune donnée'],
      ['Logistique', 'Opérations', '0', 'Format à vérifier'],
      ['Transformation', 'Opérations', '2', 'Données disponibles'],
    ]);
    expect(screen.getByRole('alert').textContent).toBe(
      'Attention : Logistique — format de stockage non reconnu. Ces sources sont exclues des calculs.',
    );

    await user.selectOptions(screen.getByRole('combobox', { name: 'Domaine' }), 'Organisation');
    const activite = within(screen.getByRole('list', { name: 'Activité par module' }));
    expect(activite.getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      'Équipements1',
      'Ressources humaines0',
      'Formations0',
    ]);
    stockage.donnees.set('tivoro-logistique-v1', '[{"statut":"Livrée"}]');
    await user.click(screen.getByRole('button', { name: '↻ Actualiser les indicateurs' }));
    expect(tuile('Livraisons effectuées')).toEqual(['1', '1 livraison(s) au total']);
    expect((screen.getByRole('combobox', { name: 'Domaine' }) as HTMLSelectElement).value).toBe('Organisation');
    expect(screen.queryByRole('alert')).toBeNull();
    stockage.donnees.set('tivoro-logistique-v1', avant['tivoro-logistique-v1']);
    expect(stockage.instantane()).toEqual(avant);
  });

  it('shows zeros, "—" and no warning when nothing is stored', () => {
    installerStockageDeTest();
    render(<EcranDecision />);
    expect(tuile('Sources avec données')[0]).toBe('0 / 12');
    expect(screen.getByText('—')).toBeTruthy();
    expect(screen.getAllByText('Aucune donnée')).toHaveLength(12);
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
