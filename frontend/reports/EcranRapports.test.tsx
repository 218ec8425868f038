import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NOM_PONT } from '../data/bridge';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { RacineDeTest } from '../kit/RacineDeTest';
import { EcranRapports } from './EcranRapports';

function demarrer(registres: Record<string, unknown[]> = {}) {
  installerStockageDeTest(Object.fromEntries(Object.entries(registres).map(([cle, v]) => [cle, JSON.stringify(v)])));
  render(<RacineDeTest rendre={(racine) => <EcranRapports {...racine} />} />);
  return userEvent.setup({ delay: null });
}

function installerPont() {
  const invoke = vi.fn(async (nom: string, args: Record<string, string>) =>
    nom === 'save_report_pdf' ? { path: `/home/awa/Downloads/${args.filename}`, opened: true } : `/dl/${args.filename}`,
  );
  Reflect.set(window, NOM_PONT, { invoke, registerCallback: () => 0, unregisterCallback: () => {} });
  return invoke;
}

afterEach(() => {
  cleanup();
  installerStockage(null);
  Reflect.deleteProperty(window, NOM_PONT);
  vi.restoreAllMocks();
});

// The counters are articles too: a card is looked for among the cards.
const carte = (titre: string) =>
  within(document.querySelector('.reportGrid') as HTMLElement).getByRole('article', { name: titre });

describe('the reports screen', () => {
  it('shows its heading, the four counters, six cards in order and the closing hint', () => {
    demarrer({
      'tivoro-producteurs-v1': [{ id: 'p1', code: 'PRO-0001', prenom: 'Awa', nom: 'Sani' }],
      'tivoro-recoltes-v1': [
        { id: 'r1', quantite: 10, prixVente: 'à fixer' },
        { id: 'r2', quantite: 5 },
      ],
      'tivoro-stocks-v1': [{ id: 's1', produit: 'Mil', quantite: 3, seuilAlerte: 5 }],
      'tivoro-finances-v1': [
        { id: 'f1', type: 'Recette', montant: 250000 },
        { id: 'f2', type: 'Dépense', montant: 'inconnu' },
      ],
    });
    expect(screen.getByText('RAPPORTS')).toBeTruthy();
    expect(screen.getByRole('heading', { level: 1, name: 'Rapports & exports' })).toBeTruthy();
    expect(screen.getByText('Générez des documents simples à imprimer ou enregistrer en PDF.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Exporter le rapport général' })).toBeTruthy();

    const compteurs = [...document.querySelectorAll('.compactStats > article')].map((a) =>
      [...a.children].map((e) => e.textContent),
    );
    expect(compteurs).toEqual([
      ['Producteurs', '1', 'fiches disponibles'],
      ['Récoltes', '2', 'enregistrements'],
      ['Stocks', '1', 'lignes disponibles'],
      ['Solde', '250\u202F000', 'FCFA'],
    ]);

    const cartes = screen.getAllByRole('article').filter((a) => a.classList.contains('reportCard'));
    expect(cartes.map((c) => [c.querySelector('h3')?.textContent, c.querySelector('p')?.textContent])).toEqual([
      ['Rapport général', 'Synthèse des principaux indicateurs de la structure.'],
      ['Producteurs', '1 fiche(s) enregistrée(s).'],
      ['Exploitations', '0 exploitation(s), 0 ha.'],
      ['Récoltes', '2 récolte(s) enregistrée(s).'],
      ['Stocks', '1 ligne(s), 1 alerte(s).'],
      ['Finances', 'Solde : 250\u202F000 FCFA.'],
    ]);
    for (const c of cartes) {
      expect(
        within(c)
          .getAllByRole('button')
          .map((b) => [b.textContent, b.className]),
      ).toEqual([
        ['PDF', ''],
        ['CSV', 'secondary'],
      ]);
    }
    expect(
      screen.getByText(
        'PDF : ouvre un rapport imprimable dans le navigateur (Cmd + P sur Mac). CSV : enregistre une copie dans Téléchargements, sans modifier les registres.',
      ),
    ).toBeTruthy();
  });

  it('hands each export to its writer; a second click is a second export', async () => {
    const invoke = installerPont();
    const alerte = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const user = demarrer({ 'tivoro-producteurs-v1': [{ id: 'p1', code: 'PRO-0001', telephone: '+227 90' }] });

    await user.click(within(carte('Producteurs')).getByRole('button', { name: 'CSV' }));
    await user.click(within(carte('Producteurs')).getByRole('button', { name: 'CSV' }));
    await user.click(screen.getByRole('button', { name: 'Exporter le rapport général' }));
    await user.click(within(carte('Finances')).getByRole('button', { name: 'PDF' }));
    await vi.waitFor(() => expect(alerte).toHaveBeenCalledTimes(4), { timeout: 15_000 });

    expect(invoke.mock.calls.map(([nom, args]) => [nom, args.filename])).toEqual([
      ['save_report_csv', 'producteurs-tivoro.csv'],
      ['save_report_csv', 'producteurs-tivoro.csv'],
      ['save_report_pdf', 'rapport-general-tivoro.pdf'],
      ['save_report_pdf', 'finances-tivoro.pdf'],
    ]);
    expect(invoke.mock.calls[0][1].content).toContain(`"PRO-0001";" ";"'+227 90"`);
    expect(alerte.mock.calls.slice(0, 2)).toEqual([
      ['CSV enregistré : /dl/producteurs-tivoro.csv'],
      ['CSV enregistré : /dl/producteurs-tivoro.csv'],
    ]);
    expect(alerte.mock.calls.slice(2).sort()).toEqual([
      ['PDF enregistré et ouvert : /home/awa/Downloads/finances-tivoro.pdf'],
      ['PDF enregistré et ouvert : /home/awa/Downloads/rapport-general-tivoro.pdf'],
    ]);
  }, 20_000);
});
