import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { EcranConseillerIntelligent } from './EcranConseillerIntelligent';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';

afterEach(() => {
  cleanup();
  installerStockage(null);
});

const conseils = () => [...document.querySelectorAll('[data-conseil]')].map((c) => c.getAttribute('data-conseil'));
const tuile = (label: string) => screen.getByRole('article', { name: label }).querySelector('strong')?.textContent;

describe('advisor screen', () => {
  it('orders its recommendations, filters them by priority and changes nothing stored', async () => {
    const stockage = installerStockageDeTest({
      'tivoro-qualite-v1': JSON.stringify([{ resultat: 'Non conforme' }, { resultat: 'non conforme ' }]),
      'tivoro-logistique-v1': JSON.stringify([{ statut: 'En cours' }]),
      'tivoro-transformation-v1': JSON.stringify([
        { statut: 'En cours', quantiteEntree: '100', quantiteSortie: '90', unite: 'kg' },
      ]),
    });
    const avant = stockage.instantane();
    const user = userEvent.setup({ delay: null });
    render(<EcranConseillerIntelligent />);

    expect(conseils()).toEqual(['qualite-nc', 'trans-cours', 'log-cours', 'trans-rendement']);
    expect(['Urgent', 'Attention', 'Information', 'Enregistrements analysés'].map(tuile)).toEqual(['1', '1', '2', '4']);
    expect(screen.getByText('Rendement moyen observé : 90 %')).toBeTruthy();
    expect(screen.getByText('URGENT · Qualité')).toBeTruthy();

    const priorite = screen.getByRole('combobox', { name: 'Priorité :' });
    await user.selectOptions(priorite, 'Information');
    expect(conseils()).toEqual(['log-cours', 'trans-rendement']);
    stockage.donnees.set('tivoro-qualite-v1', '[]');
    await user.click(screen.getByRole('button', { name: '↻ Actualiser les conseils' }));
    await user.selectOptions(priorite, 'Urgent');
    expect(screen.getByText('Aucun conseil pour ce niveau de priorité.')).toBeTruthy();
    stockage.donnees.set('tivoro-qualite-v1', avant['tivoro-qualite-v1']);
    expect(stockage.instantane()).toEqual(avant);
  });

  it('names the unreadable sources and advises only "vide" when nothing can be read', () => {
    installerStockageDeTest({ 'tivoro-qualite-v1': 'pas du JSON', 'tivoro-transformation-v1': '3' });
    render(<EcranConseillerIntelligent />);
    expect(conseils()).toEqual(['vide']);
    expect(screen.getByRole('alert').textContent).toBe(
      "Format de stockage non reconnu : Qualité, Transformation. Ces données sont exclues des conseils. Aucun enregistrement n'a été modifié.",
    );
    expect(screen.getByText('Qualité :', { exact: false }).textContent).toBe('Qualité : 0 · format à vérifier');
    expect(screen.getByText('Logistique :', { exact: false }).textContent).toBe('Logistique : 0 enregistrement(s)');
  });
});
