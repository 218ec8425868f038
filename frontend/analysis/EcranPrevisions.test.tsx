import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { EcranPrevisions } from './EcranPrevisions';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';

afterEach(() => {
  cleanup();
  installerStockage(null);
});

const corps = () =>
  screen
    .getAllByRole('row')
    .slice(1)
    .map((ligne) => [...(ligne as HTMLTableRowElement).cells].map((c) => c.textContent));
const marques = () => [...document.querySelectorAll('td.previsionsAlerte')].map((c) => c.textContent);

describe('forecasts screen', () => {
  it('shows the scenarios of each tab, marks stocks at their threshold, and changes nothing stored', async () => {
    const stockage = installerStockageDeTest({
      'tivoro-recoltes-v1': JSON.stringify([
        { culture: 'Mil', quantite: 100, unite: 'kg' },
        { culture: 'mil ', quantite: 50, unite: 'kg' },
      ]),
      'tivoro-stocks-v1': JSON.stringify([
        { produit: 'Mil', quantite: 100, unite: 'kg', seuilAlerte: 85 },
        { produit: 'Riz', quantite: 100, unite: 'sacs', seuilAlerte: 30 },
        { produit: 'Sel', quantite: 0.1, unite: 'kg', seuilAlerte: 0.3 },
        { produit: 'Sel', quantite: 0.2, unite: 'kg', seuilAlerte: 0 },
      ]),
      'tivoro-transformation-v1': JSON.stringify([
        { produitFini: 'Farine', quantiteEntree: '200', quantiteSortie: '150', unite: 'kg' },
      ]),
    });
    const avant = stockage.instantane();
    const user = userEvent.setup({ delay: null });
    render(<EcranPrevisions />);

    expect(corps()).toEqual([['Mil', 'kg', '150', '120', '150', '180']]);
    await user.click(screen.getByRole('button', { name: '📦 Stocks' }));
    expect(corps()).toEqual([
      ['MilSeuil : 85 kg', 'kg', '100', '80 ⚠️', '100', '120'],
      ['RizSeuil : 30 sacs', 'sacs', '100', '80', '100', '120'],
      ['SelSeuil : 0,3 kg', 'kg', '0,3', '0,24 ⚠️', '0,3 ⚠️', '0,36'],
    ]);
    expect(screen.getAllByTitle("Stock au seuil d'alerte ou en dessous")).toHaveLength(3);

    fireEvent.change(screen.getByRole('slider', { name: 'Baisse pessimiste' }), { target: { value: '70' } });
    expect(screen.getByText('70 %')).toBeTruthy();
    expect(corps()[1]).toEqual(['RizSeuil : 30 sacs', 'sacs', '100', '30 ⚠️', '100', '120']);
    fireEvent.change(screen.getByRole('slider', { name: 'Hausse optimiste' }), { target: { value: '100' } });
    expect(corps()[0]).toEqual(['MilSeuil : 85 kg', 'kg', '100', '30 ⚠️', '100', '200']);
    expect(marques()).toEqual(['30 ⚠️', '30 ⚠️', '0,09 ⚠️', '0,3 ⚠️']);

    await user.click(screen.getByRole('button', { name: '🏭 Transformation' }));
    expect(screen.getByRole('button', { name: '🏭 Transformation' }).getAttribute('aria-pressed')).toBe('true');
    expect(corps()).toEqual([['FarineEntrée : 200 kg', 'kg', '75 %', '45', '150', '300']]);
    await user.click(screen.getByRole('button', { name: '↻ Actualiser les données' }));
    expect(stockage.instantane()).toEqual(avant);
  });

  it('names an unreadable source and still shows the others', async () => {
    installerStockageDeTest({
      'tivoro-stocks-v1': 'pas du JSON',
      'tivoro-recoltes-v1': JSON.stringify([{ culture: 'Mil', quantite: 10, unite: 'litres' }]),
    });
    const user = userEvent.setup({ delay: null });
    render(<EcranPrevisions />);
    expect(screen.getByRole('alert').textContent).toBe('Données illisibles pour : stocks. Ces sources sont ignorées.');
    const carte = (nom: string) => screen.getByRole('article', { name: nom }).querySelector('strong')?.textContent;
    expect([carte('Récoltes enregistrés'), carte('Stocks enregistrés')]).toEqual(['1', '0']);
    expect(
      screen.getByText(
        "Aucune donnée exploitable pour cette simulation. Vérifiez les quantités et leurs unités dans le module d'origine.",
      ),
    ).toBeTruthy();
    await user.click(screen.getByRole('button', { name: '📦 Stocks' }));
    expect(screen.getAllByRole('columnheader').map((c) => c.textContent)).toEqual([
      'Produit',
      'Unité',
      'Référence',
      'Pessimiste',
      'Central',
      'Optimiste',
    ]);
  });
});
