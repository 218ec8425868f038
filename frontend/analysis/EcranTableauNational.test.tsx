import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { EcranTableauNational } from './EcranTableauNational';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';

afterEach(() => {
  cleanup();
  installerStockage(null);
});

const STOCKE = {
  'tivoro-producteurs-v1': JSON.stringify([
    { id: 'p1', region: 'Tillabéri', commune: 'Kollo' },
    { id: 'p2', region: 'Dosso', commune: 'Gaya' },
    null,
    'texte',
  ]),
  'tivoro-exploitations-v1': JSON.stringify([
    { id: 'e1', region: 'Tillaberi', departement: 'Kollo', commune: 'Kollo', superficie: '12,5' },
    { id: 'e2', region: ' TILLABÉRI ', departement: 'Say', commune: 'Say', superficie: 3 },
  ]),
  'tivoro-recoltes-v1': JSON.stringify([
    { exploitationId: 'e1', culture: 'Mil', quantite: 100, unite: 'kg' },
    { exploitationId: 'e2', culture: 'Mil', quantite: 2, unite: 'tonnes' },
    { producteurId: 'p2', culture: 'mil', quantite: 40, unite: 'kg' },
  ]),
  'tivoro-stocks-v1': JSON.stringify([{ produit: 'Mil', quantite: 20, seuilAlerte: 25, unite: 'kg' }]),
  'tivoro-transformation-v1': '{"pas":"une liste"}',
};

const tuile = (label: string) => screen.getByRole('article', { name: label }).querySelector('strong')?.textContent;
const lignes = (nom: string) =>
  within(screen.getByRole('list', { name: nom }))
    .getAllByRole('listitem')
    .map((li) => li.textContent);

describe('national dashboard', () => {
  it('computes its figures from the stored registers and changes nothing stored, whatever is used', async () => {
    const stockage = installerStockageDeTest(STOCKE);
    const avant = stockage.instantane();
    const user = userEvent.setup({ delay: null });
    render(<EcranTableauNational />);

    expect(['Producteurs', 'Exploitations', 'Superficie déclarée', 'Récoltes', 'Stocks en alerte'].map(tuile)).toEqual([
      '2',
      '2',
      '15,5',
      '3',
      '1',
    ]);
    expect(lignes('Récoltes par culture')).toEqual(['Mil · kg100', 'mil · kg40', 'Mil · tonnes2']);
    const tillaberi = screen.getByRole('row', { name: /^Tillabéri/ });
    expect([...(tillaberi as HTMLTableRowElement).cells].map((c) => c.textContent)).toEqual([
      'Tillabéri',
      '1',
      '2',
      '2',
      'Données locales',
    ]);
    expect(lignes('Alertes de stock')).toEqual(['⚠️ Mil — 20 kg · Seuil : 25 kg']);

    await user.selectOptions(screen.getByRole('combobox', { name: 'Région' }), 'Tillabéri');
    expect(['Producteurs', 'Exploitations', 'Récoltes', 'Stocks en alerte'].map(tuile)).toEqual(['1', '2', '2', '—']);
    expect(screen.getByText('Non ventilables par territoire')).toBeTruthy();
    await user.selectOptions(screen.getByRole('combobox', { name: 'Département' }), 'Say');
    expect(['Producteurs', 'Exploitations', 'Récoltes'].map(tuile)).toEqual(['0', '1', '1']);
    await user.selectOptions(screen.getByRole('combobox', { name: 'Commune' }), 'Say');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Culture' }), 'Mil');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Pays' }), 'NE');

    await user.click(screen.getByRole('button', { name: /Transformation/ }));
    expect(
      screen.getByText('0 lot(s) de transformation présents dans le registre local (non ventilés géographiquement).'),
    ).toBeTruthy();
    await user.click(screen.getByRole('button', { name: /Élevage/ }));
    expect(
      screen.getByText("Aucun registre sectoriel dédié n'est encore connecté. Aucun chiffre fictif n'est affiché."),
    ).toBeTruthy();
    await user.click(screen.getByRole('button', { name: /Agriculture/ }));

    stockage.donnees.set('tivoro-producteurs-v1', '[]');
    await user.click(screen.getByRole('button', { name: '↻ Actualiser / Réinitialiser' }));
    expect((screen.getByRole('combobox', { name: 'Région' }) as HTMLSelectElement).value).toBe('');
    expect(tuile('Producteurs')).toBe('0');
    stockage.donnees.set('tivoro-producteurs-v1', avant['tivoro-producteurs-v1']);
    expect(stockage.instantane()).toEqual(avant);
  });
});
