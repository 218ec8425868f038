import { cleanup, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { aujourdhuiLocal } from '../data/defauts';
import { installerStockage } from '../data/storage';
import type { StockageDeTest } from '../data/stockageDeTest';
import { cliquer, ouvrirEcran, remplir, valeur } from './ecranDeTest';
import { EcranQualiteTracabilite } from './EcranQualiteTracabilite';

const CLE = 'tivoro-qualite-v1';
const controle = (id: string, produitLot: string, champs: Record<string, unknown> = {}) => ({
  id,
  date: '2026-01-05',
  produitLot,
  resultat: 'Conforme',
  observations: '',
  ...champs,
});

let stockage: StockageDeTest;
function ouvrir(valeur?: unknown) {
  stockage = ouvrirEcran(<EcranQualiteTracabilite />, { [CLE]: valeur });
}
const stocke = () => stockage.donnees.get(CLE);
const statut = () => screen.queryByRole('status');
const produits = () =>
  screen
    .queryAllByRole('row')
    .slice(1)
    .map((l) => l.querySelectorAll('td')[1]?.textContent);
const ligne = (produit: string) => screen.getByRole('row', { name: new RegExp(` ${produit} `) });
const chiffres = () =>
  [...document.querySelectorAll('.compactStats article')].map((a) => [
    a.querySelector('span')?.textContent,
    a.querySelector('strong')?.textContent,
  ]);

beforeEach(() => {
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('EcranQualiteTracabilite: counters and register', () => {
  it('counts only the checks that pass the check, and keeps the others in their places after a save', () => {
    const minuscule = controle('q5', 'Oignon', { resultat: 'conforme' });
    const sansObservations = { id: 'q6', date: '2026-01-05', produitLot: 'Riz', resultat: 'Conforme' };
    ouvrir([
      controle('q1', 'Mil'),
      minuscule,
      controle('q2', 'Sorgho', { resultat: 'Non conforme' }),
      sansObservations,
      controle('q3', 'Maïs', { resultat: 'À vérifier' }),
      controle('q4', 'Niébé', { resultat: 'À vérifier', date: '2026-1-5' }),
    ]);
    expect(chiffres()).toEqual([
      ['Total contrôles', '4'],
      ['Conformes', '1'],
      ['Non conformes', '1'],
      ['À vérifier', '2'],
    ]);
    expect(produits()).toEqual(['Mil', 'Sorgho', 'Maïs', 'Niébé']);
    expect(within(ligne('Mil')).getAllByRole('cell')[0].textContent).toBe('05/01/2026');
    expect(within(ligne('Niébé')).getAllByRole('cell')[0].textContent).toBe('2026-1-5');
    expect(within(ligne('Mil')).getAllByRole('cell')[3].textContent).toBe('—');

    remplir({ 'Produit / Lot': 'Arachide' });
    cliquer('Enregistrer le contrôle');
    const liste = JSON.parse(stocke() ?? '');
    expect(liste).toHaveLength(7);
    expect(liste[1]).toEqual(minuscule);
    expect(liste[3]).toEqual(sansObservations);
    expect(liste[6]).toMatchObject({ produitLot: 'Arachide', resultat: 'À vérifier' });
    expect(chiffres()[0]).toEqual(['Total contrôles', '5']);
  });

  it('shows its empty sentence and four zero counters without a check', () => {
    ouvrir();
    expect(screen.getByText('Aucun contrôle qualité enregistré pour le moment.')).toBeTruthy();
    expect(chiffres().map(([, n]) => n)).toEqual(['0', '0', '0', '0']);
  });
});

describe('EcranQualiteTracabilite: saving', () => {
  it('appends with the fields in stored order, then brings the form back to today', () => {
    ouvrir([controle('q1', 'Mil')]);
    expect(valeur('Date du contrôle')).toBe(aujourdhuiLocal());
    remplir({
      'Date du contrôle': '2025-12-01',
      'Produit / Lot': ' Tomates – Lot 7 ',
      'Résultat du contrôle': 'Non conforme',
      Observations: ' Moisissures ',
    });
    cliquer('Enregistrer le contrôle');
    expect(statut()?.textContent).toBe('Contrôle qualité enregistré avec succès.');
    expect(statut()?.className).toBe('statusLine succes');
    const ajoute = JSON.parse(stocke() ?? '')[1];
    expect(Object.keys(ajoute)).toEqual(['id', 'date', 'produitLot', 'resultat', 'observations']);
    expect(ajoute).toMatchObject({ date: '2025-12-01', produitLot: 'Tomates – Lot 7', observations: 'Moisissures' });
    expect(valeur('Date du contrôle')).toBe(aujourdhuiLocal());
  });

  it.each([
    { cas: 'a product of spaces', champs: { 'Produit / Lot': '   ' } },
    { cas: 'a cleared date', champs: { 'Produit / Lot': 'Mil', 'Date du contrôle': '' } },
  ])('refuses $cas as an error and writes nothing', ({ champs }) => {
    ouvrir([controle('q1', 'Mil')]);
    const avant = stocke();
    remplir(champs);
    cliquer('Enregistrer le contrôle');
    expect(statut()?.textContent).toBe("Renseignez la date et le produit / lot avant d'enregistrer.");
    expect(statut()?.className).toBe('statusLine erreur');
    expect(stocke()).toBe(avant);
  });

  it('edits in place with the same id; "Modifier" closes a pending deletion', () => {
    ouvrir([controle('q1', 'Mil'), controle('q2', 'Sorgho')]);
    cliquer('Supprimer', ligne('Sorgho'));
    cliquer('Modifier', ligne('Mil'));
    expect(screen.queryByText('Confirmer la suppression ?')).toBeNull();
    expect(statut()?.textContent).toBe('Modification en cours : ajustez les champs, puis enregistrez.');
    expect(Element.prototype.scrollIntoView).toHaveBeenCalledWith({ behavior: 'smooth', block: 'start' });
    expect(screen.getByText('Les changements seront appliqués au contrôle sélectionné.')).toBeTruthy();
    remplir({ 'Résultat du contrôle': 'Non conforme' });
    cliquer('Enregistrer les modifications');
    expect(statut()?.textContent).toBe('Contrôle qualité modifié avec succès.');
    expect(JSON.parse(stocke() ?? '')).toEqual([
      controle('q1', 'Mil', { resultat: 'Non conforme' }),
      controle('q2', 'Sorgho'),
    ]);
  });

  it('keeps the list, the form and its mode when storage refuses the write', () => {
    ouvrir([controle('q1', 'Mil')]);
    const avant = stocke();
    stockage.refuser.add(CLE);
    cliquer('Modifier', ligne('Mil'));
    remplir({ 'Produit / Lot': 'Mil rouge' });
    cliquer('Enregistrer les modifications');
    expect(statut()?.textContent).toBe("Enregistrement impossible. Vérifiez l'espace de stockage disponible.");
    expect(statut()?.className).toBe('statusLine erreur');
    expect(stocke()).toBe(avant);
    expect(produits()).toEqual(['Mil']);
    expect(valeur('Produit / Lot')).toBe('Mil rouge');
  });

  it('never writes over a register that is not JSON', () => {
    ouvrir('{oops');
    remplir({ 'Produit / Lot': 'Mil' });
    cliquer('Enregistrer le contrôle');
    expect(statut()?.textContent).toBe(
      'Registre illisible : modification refusée pour protéger les données enregistrées.',
    );
    expect(stocke()).toBe('{oops');
  });
});

describe('EcranQualiteTracabilite: deleting', () => {
  it('confirms inside the row; deleting another check leaves the edit running, deleting the edited one ends it', () => {
    ouvrir([controle('q1', 'Mil'), controle('q2', 'Sorgho'), controle('q3', 'Maïs')]);
    cliquer('Modifier', ligne('Mil'));
    cliquer('Supprimer', ligne('Sorgho'));
    cliquer('Supprimer', ligne('Maïs'));
    expect(within(ligne('Sorgho')).queryByText('Confirmer la suppression ?')).toBeNull();
    cliquer('Confirmer', ligne('Maïs'));
    expect(statut()?.textContent).toBe('Contrôle qualité supprimé avec succès.');
    expect(screen.getByRole('heading', { name: 'Modifier un contrôle qualité' })).toBeTruthy();

    cliquer('Supprimer', ligne('Mil'));
    cliquer('Confirmer', ligne('Mil'));
    expect(JSON.parse(stocke() ?? '')).toEqual([controle('q2', 'Sorgho')]);
    expect(screen.getByRole('heading', { name: 'Nouveau contrôle qualité' })).toBeTruthy();
    expect(valeur('Produit / Lot')).toBe('');
  });

  it('keeps the row awaiting confirmation when storage refuses the deletion', () => {
    ouvrir([controle('q1', 'Mil')]);
    const avant = stocke();
    stockage.refuser.add(CLE);
    cliquer('Supprimer', ligne('Mil'));
    cliquer('Confirmer', ligne('Mil'));
    expect(statut()?.textContent).toBe('Suppression impossible. Les données existantes ont été conservées.');
    expect(stocke()).toBe(avant);
    expect(within(ligne('Mil')).getByText('Confirmer la suppression ?')).toBeTruthy();
  });
});
