import { cleanup, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { aujourdhuiLocal } from '../data/defauts';
import { installerStockage } from '../data/storage';
import type { StockageDeTest } from '../data/stockageDeTest';
import { cliquer, ouvrirEcran, remplir, valeur } from './ecranDeTest';
import { EcranLogistique } from './EcranLogistique';

const CLE = 'tivoro-logistique-v1';
const livraison = (id: string, reference: string, champs: Record<string, unknown> = {}) => ({
  date: '2026-02-01',
  reference,
  produit: 'Maïs',
  quantite: '',
  origine: '',
  destination: 'Marché central',
  transporteur: '',
  statut: 'Planifiée',
  observations: '',
  id,
  ...champs,
});

let stockage: StockageDeTest;
function ouvrir(valeur?: unknown) {
  stockage = ouvrirEcran(<EcranLogistique />, { [CLE]: valeur });
}
const stocke = () => stockage.donnees.get(CLE);
const statut = () => screen.queryByRole('status');
const ligne = (reference: string) => screen.getByRole('row', { name: new RegExp(` ${reference} `) });
const cellules = (reference: string) =>
  within(ligne(reference))
    .getAllByRole('cell')
    .map((c) => c.textContent);
const chiffres = () => [...document.querySelectorAll('.compactStats article strong')].map((s) => s.textContent);

beforeEach(() => {
  window.scrollTo = vi.fn();
});
afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('EcranLogistique: register and counters', () => {
  it('shows the route with a dash for an empty departure; a cancelled delivery counts only in the total', () => {
    ouvrir([
      livraison('l1', 'BL-1', { date: '2026-2-1', quantite: '2 500 kg' }),
      livraison('l2', 'BL-2', { statut: 'Annulée', origine: 'Kollo', transporteur: 'Issa' }),
      livraison('l3', 'BL-3', { quantite: 2500 }),
      livraison('l4', 'BL-4', { statut: 'Livré' }),
    ]);
    expect(cellules('BL-1').slice(0, 6)).toEqual([
      '1/2/2026',
      'BL-1',
      'Maïs · 2 500 kg',
      '— → Marché central',
      '—',
      'Planifiée',
    ]);
    expect(cellules('BL-2').slice(2, 6)).toEqual(['Maïs', 'Kollo → Marché central', 'Issa', 'Annulée']);
    expect(screen.queryByRole('row', { name: / BL-3 / })).toBeNull();
    expect(chiffres()).toEqual(['2', '1', '0', '0']);
    expect(screen.getByRole('heading', { name: 'Registre des livraisons (2)' })).toBeTruthy();
  });
});

describe('EcranLogistique: saving', () => {
  it('appends with the trimmed fields in stored order, in green, then resets the date to today and the status', () => {
    const autre = livraison('l3', 'BL-3', { quantite: 2500 });
    ouvrir([livraison('l1', 'BL-1'), autre]);
    remplir({
      'Date de livraison': '2026-02-10',
      'Référence / Bon de livraison': ' BL-2026-001 ',
      'Produit transporté': 'Mil',
      'Quantité et unité': ' 2 500 kg ',
      Destination: ' Niamey ',
      'Statut de livraison': 'En cours',
    });
    cliquer('Enregistrer la livraison');
    expect(statut()?.textContent).toBe('Livraison enregistrée avec succès.');
    expect(statut()?.className).toBe('statusLine succes');
    const liste = JSON.parse(stocke() ?? '');
    expect(liste[1]).toEqual(autre);
    expect(liste[2]).toMatchObject({
      reference: 'BL-2026-001',
      quantite: '2 500 kg',
      destination: 'Niamey',
      statut: 'En cours',
    });
    expect(Object.keys(liste[2]).at(-1)).toBe('id');
    expect(valeur('Date de livraison')).toBe(aujourdhuiLocal());
    expect(valeur('Statut de livraison')).toBe('Planifiée');
  });

  it.each([
    {
      cas: 'a blank reference',
      champs: { 'Référence / Bon de livraison': '  ', 'Produit transporté': 'Mil', Destination: 'X' },
    },
    {
      cas: 'a blank destination',
      champs: { 'Référence / Bon de livraison': 'BL', 'Produit transporté': 'Mil', Destination: ' ' },
    },
    {
      cas: 'a cleared date',
      champs: {
        'Date de livraison': '',
        'Référence / Bon de livraison': 'BL',
        'Produit transporté': 'Mil',
        Destination: 'X',
      },
    },
  ])('refuses $cas in amber and writes nothing', ({ champs }) => {
    ouvrir([livraison('l1', 'BL-1')]);
    const avant = stocke();
    remplir(champs);
    cliquer('Enregistrer la livraison');
    expect(statut()?.textContent).toBe('Veuillez renseigner la date, la référence, le produit et la destination.');
    expect(statut()?.className).toBe('statusLine avertissement');
    expect(stocke()).toBe(avant);
  });

  it('edits in place with the same id after the editing notice', () => {
    ouvrir([livraison('l1', 'BL-1'), livraison('l2', 'BL-2')]);
    cliquer('Modifier', ligne('BL-1'));
    expect(statut()?.textContent).toBe('Modification en cours : enregistrez ou annulez vos changements.');
    remplir({ 'Statut de livraison': 'Livrée', Observations: ' Sacs intacts ' });
    cliquer('Enregistrer les modifications');
    expect(statut()?.textContent).toBe('Livraison modifiée avec succès.');
    expect(JSON.parse(stocke() ?? '')).toEqual([
      livraison('l1', 'BL-1', { statut: 'Livrée', observations: 'Sacs intacts' }),
      livraison('l2', 'BL-2'),
    ]);
  });

  it('keeps the list and the form when storage refuses the write', () => {
    ouvrir([livraison('l1', 'BL-1')]);
    const avant = stocke();
    stockage.refuser.add(CLE);
    remplir({ 'Référence / Bon de livraison': 'BL-9', 'Produit transporté': 'Mil', Destination: 'Dosso' });
    cliquer('Enregistrer la livraison');
    expect(statut()?.textContent).toBe("Échec de l'enregistrement. Vérifiez l'espace de stockage disponible.");
    expect(stocke()).toBe(avant);
    expect(screen.getByRole('heading', { name: 'Registre des livraisons (1)' })).toBeTruthy();
    expect(valeur('Destination')).toBe('Dosso');
  });

  it('never writes over a register that is not JSON', () => {
    ouvrir('{oops');
    remplir({ 'Référence / Bon de livraison': 'BL-9', 'Produit transporté': 'Mil', Destination: 'Dosso' });
    cliquer('Enregistrer la livraison');
    expect(statut()?.textContent).toBe(
      'Registre illisible : modification refusée pour protéger les données enregistrées.',
    );
    expect(stocke()).toBe('{oops');
  });
});

describe('EcranLogistique: deleting', () => {
  it('confirms inside the row, ends the edit of the deleted delivery, and says so in amber', () => {
    ouvrir([livraison('l1', 'BL-1'), livraison('l2', 'BL-2')]);
    cliquer('Modifier', ligne('BL-2'));
    cliquer('Supprimer', ligne('BL-2'));
    expect(within(ligne('BL-2')).queryByRole('button', { name: 'Modifier' })).toBeNull();
    cliquer('Confirmer', ligne('BL-2'));
    expect(statut()?.textContent).toBe('Livraison supprimée.');
    expect(statut()?.className).toBe('statusLine avertissement');
    expect(JSON.parse(stocke() ?? '')).toEqual([livraison('l1', 'BL-1')]);
    expect(screen.getByRole('heading', { name: 'Nouvelle livraison' })).toBeTruthy();
  });

  it('keeps the row awaiting confirmation when storage refuses the deletion', () => {
    ouvrir([livraison('l1', 'BL-1')]);
    stockage.refuser.add(CLE);
    cliquer('Supprimer', ligne('BL-1'));
    cliquer('Confirmer', ligne('BL-1'));
    expect(statut()?.textContent).toBe("La suppression n'a pas pu être enregistrée.");
    expect(within(ligne('BL-1')).getByText('Confirmer la suppression ?')).toBeTruthy();
  });
});
