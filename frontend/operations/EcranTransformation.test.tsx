import { cleanup, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { aujourdhuiLocal } from '../data/defauts';
import { installerStockage } from '../data/storage';
import type { StockageDeTest } from '../data/stockageDeTest';
import { cliquer, ouvrirEcran, remplir, valeur } from './ecranDeTest';
import { EcranTransformation } from './EcranTransformation';

const CLE = 'tivoro-transformation-v1';
const lot = (id: string, reference: string, champs: Record<string, unknown> = {}) => ({
  date: '2026-04-01',
  reference,
  matiere: 'Mangue fraîche',
  produitFini: 'Mangue séchée',
  quantiteEntree: '100',
  quantiteSortie: '25',
  unite: 'kg',
  atelier: '',
  responsable: '',
  statut: 'Planifiée',
  observations: '',
  id,
  ...champs,
});

let stockage: StockageDeTest;
function ouvrir(valeur?: unknown) {
  stockage = ouvrirEcran(<EcranTransformation />, { [CLE]: valeur });
}
const stocke = () => stockage.donnees.get(CLE);
const statut = () => screen.queryByRole('status');
const references = () =>
  screen
    .queryAllByRole('row')
    .slice(1)
    .map((l) => l.querySelectorAll('td')[1]?.textContent);
const ligne = (reference: string) => screen.getByRole('row', { name: new RegExp(`(^| )${reference} `) });
const SAISIE = { 'Référence du lot': ' TR-9 ', 'Matière première': 'Arachide', 'Produit fini': 'Huile' };

beforeEach(() => {
  window.scrollTo = vi.fn();
});
afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('EcranTransformation: saving', () => {
  it.each(['1 000,5', '0', '   '])('stores the quantity "%s" exactly as typed, the new lot first', (quantite) => {
    ouvrir([lot('t1', 'TR-1')]);
    expect(valeur('Date de production')).toBe(aujourdhuiLocal());
    remplir({ ...SAISIE, 'Quantité entrante': quantite, 'Quantité sortante': quantite, Unité: 'litres' });
    cliquer('Enregistrer le lot');
    expect(statut()?.textContent).toBe('Lot de transformation enregistré avec succès.');
    const [nouveau, ancien] = JSON.parse(stocke() ?? '');
    expect(Object.keys(nouveau)).toEqual(Object.keys(lot('', '')));
    expect(nouveau).toMatchObject({
      reference: ' TR-9 ',
      quantiteEntree: quantite,
      quantiteSortie: quantite,
      unite: 'litres',
    });
    expect(ancien).toEqual(lot('t1', 'TR-1'));
    expect(references()).toEqual([' TR-9 ', 'TR-1']);
  });

  it.each([
    {
      champ: 'Quantité entrante',
      valeur: '12abc',
      attendu: 'La quantité entrante doit être un nombre positif ou nul.',
    },
    { champ: 'Quantité sortante', valeur: '-3', attendu: 'La quantité sortante doit être un nombre positif ou nul.' },
  ])('refuses $valeur as the $champ and writes nothing', ({ champ, valeur, attendu }) => {
    ouvrir([lot('t1', 'TR-1')]);
    const avant = stocke();
    remplir({ ...SAISIE, [champ]: valeur });
    cliquer('Enregistrer le lot');
    expect(statut()?.textContent).toBe(attendu);
    expect(statut()?.className).toBe('statusLine avertissement');
    expect(stocke()).toBe(avant);
  });

  it('shows the yield live in the form, and clears the message when a field changes', () => {
    ouvrir();
    const rendement = () => valeur('Rendement indicatif');
    remplir({ 'Quantité entrante': '3', 'Quantité sortante': '2' });
    expect(rendement()).toBe('66,67 %');
    remplir({ 'Quantité sortante': '' });
    expect(rendement()).toBe('0 %');
    remplir({ 'Quantité entrante': '' });
    expect(rendement()).toBe('—');
    remplir({ ...SAISIE, 'Quantité entrante': 'x' });
    cliquer('Enregistrer le lot');
    expect(statut()).not.toBeNull();
    remplir({ Responsable: 'Awa' });
    expect(statut()).toBeNull();
  });

  it('edits in place with the same id, the record being the form as it stands with its id', () => {
    // Stored by another program: the id first, a property the form does not have, a number.
    ouvrir([
      lot('t1', 'TR-1'),
      Object.assign({ id: 't2' }, lot('t2', 'TR-2', { lotParent: 'TR-0', quantiteEntree: 100 })),
    ]);
    cliquer('Modifier', ligne('TR-2'));
    expect(screen.getByRole('heading', { name: 'Modifier un lot' })).toBeTruthy();
    remplir({ 'Quantité sortante': '30', Statut: 'Terminée' });
    cliquer('Enregistrer les modifications');
    expect(statut()?.textContent).toBe('Lot modifié avec succès.');
    expect(stocke()).toBe(
      JSON.stringify([lot('t1', 'TR-1'), lot('t2', 'TR-2', { quantiteSortie: '30', statut: 'Terminée' })]),
    );
    expect(screen.getByRole('heading', { name: 'Nouveau lot de transformation' })).toBeTruthy();
  });

  it('keeps the list and the form when storage refuses the write', () => {
    ouvrir([lot('t1', 'TR-1')]);
    const avant = stocke();
    stockage.refuser.add(CLE);
    remplir(SAISIE);
    cliquer('Enregistrer le lot');
    expect(statut()?.textContent).toBe("Impossible d'enregistrer localement. Vérifiez l'espace disponible.");
    expect(stocke()).toBe(avant);
    expect(references()).toEqual(['TR-1']);
    expect(valeur('Produit fini')).toBe('Huile');
  });

  it('never writes over a register that is not JSON', () => {
    ouvrir('{oops');
    remplir(SAISIE);
    cliquer('Enregistrer le lot');
    expect(statut()?.textContent).toBe(
      'Registre illisible : modification refusée pour protéger les données enregistrées.',
    );
    expect(stocke()).toBe('{oops');
  });
});

describe('EcranTransformation: register', () => {
  it('shows yields, quantities and counters; a lot lacking its texts shows without failing and entries it filters out stay', () => {
    const horsFiltre = { id: 9, reference: 'X' };
    ouvrir([
      lot('t1', 'TR-1', { quantiteEntree: '3', quantiteSortie: '2', statut: 'En cours' }),
      horsFiltre,
      lot('t2', 'TR-2', { quantiteEntree: '100', quantiteSortie: '120', statut: 'Annulée' }),
      lot('t3', 'TR-3', { quantiteEntree: '200', quantiteSortie: '', statut: 'Terminée' }),
      { id: 't4', reference: 'TR-4', matiere: 'M', produitFini: 'P', statut: 'Planifiée', quantiteEntree: 5 },
    ]);
    const rendements = screen
      .queryAllByRole('row')
      .slice(1)
      .map((l) => l.querySelectorAll('td')[5]?.textContent);
    expect(rendements).toEqual(['66,67 %', '120 %', '0 %', '—']);
    expect(within(ligne('TR-3')).getAllByRole('cell')[4].textContent).toBe('200 / — kg');
    expect(within(ligne('TR-4')).getAllByRole('cell')[0].textContent).toBe('');
    expect([...document.querySelectorAll('.compactStats article strong')].map((s) => s.textContent)).toEqual([
      '4',
      '1',
      '1',
      '1',
    ]);

    cliquer('Supprimer', ligne('TR-1'));
    cliquer('Confirmer', ligne('TR-1'));
    expect(statut()?.textContent).toBe('Lot supprimé.');
    expect(statut()?.className).toBe('statusLine succes');
    expect(JSON.parse(stocke() ?? '')[0]).toEqual(horsFiltre);
  });

  it('keeps the confirmation open when storage refuses the deletion; deleting the edited lot resets the form', () => {
    ouvrir([lot('t1', 'TR-1')]);
    cliquer('Modifier', ligne('TR-1'));
    stockage.refuser.add(CLE);
    cliquer('Supprimer', ligne('TR-1'));
    cliquer('Confirmer', ligne('TR-1'));
    expect(statut()?.textContent).toBe("Impossible d'enregistrer localement. Vérifiez l'espace disponible.");
    expect(within(ligne('TR-1')).getByText('Confirmer la suppression ?')).toBeTruthy();
    stockage.refuser.clear();
    cliquer('Confirmer', ligne('TR-1'));
    expect(stocke()).toBe('[]');
    expect(screen.getByText('Aucun lot de transformation enregistré pour le moment.')).toBeTruthy();
    expect(valeur('Référence du lot')).toBe('');
  });
});
