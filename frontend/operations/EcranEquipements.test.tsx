import { cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installerStockage } from '../data/storage';
import type { StockageDeTest } from '../data/stockageDeTest';
import { cliquer, ouvrirEcran, remplir, valeur } from './ecranDeTest';
import { EcranEquipements } from './EcranEquipements';

const PARC = 'tivoro-equipements-phase18-v1';
const JOURNAL = 'tivoro-equipements-maintenance-phase18-v1';
const ILLISIBLE = 'Registre illisible : modification refusée pour protéger les données enregistrées.';

const equipement = (code: unknown, nom: string, champs: Record<string, unknown> = {}) => ({
  code,
  nom,
  categorie: 'Mécanisation',
  etat: 'Disponible',
  affectation: '',
  ...champs,
});
const maintenance = (code: string, equipementCode: unknown, statut: string) => ({
  code,
  equipementCode,
  date: '2026-06-01',
  description: 'Vidange',
  statut,
});

let stockage: StockageDeTest;
function ouvrir(equipements?: unknown, maintenances?: unknown) {
  stockage = ouvrirEcran(<EcranEquipements />, { [PARC]: equipements, [JOURNAL]: maintenances });
}
const stocke = (cle: string) => stockage.donnees.get(cle);
const lu = (cle: string) => JSON.parse(stocke(cle) ?? 'null');
const statut = () => screen.queryByRole('status')?.textContent ?? '';
const bloc = (titre: RegExp) => screen.getByRole('heading', { name: titre }).closest('.panel') as HTMLElement;
const lignes = (titre: RegExp) =>
  within(bloc(titre))
    .getAllByRole('row')
    .slice(1)
    .map((l) => [...l.querySelectorAll('td')].map((c) => c.textContent));
const chiffres = () =>
  within(screen.getByRole('group', { name: 'Indicateurs du parc' }))
    .getAllByRole('article')
    .map((a) => a.querySelector('strong')?.textContent);
const maintenir = (champs: Record<string, string>) => {
  remplir(champs);
  cliquer('Enregistrer la maintenance');
};

beforeEach(() => {
  window.scrollTo = vi.fn();
});
afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('EcranEquipements: equipment', () => {
  it('numbers the first equipment EQP-0001 and keeps the state chosen after the save', () => {
    ouvrir();
    expect(lignes(/^Registre du matériel/)).toEqual([['Aucun équipement ne correspond aux critères.']]);
    remplir({ "Nom de l'équipement *": ' Tracteur ', 'Catégorie *': ' Mécanisation ', État: 'En service' });
    cliquer("+ Ajouter l'équipement");
    expect(statut()).toBe('Équipement enregistré.');
    expect(stocke(PARC)).toBe(
      '[{"code":"EQP-0001","nom":"Tracteur","categorie":"Mécanisation","etat":"En service","affectation":""}]',
    );
    expect(valeur("Nom de l'équipement *")).toBe('');
    expect(valeur('État')).toBe('En service');
  });

  it('numbers a new equipment after the highest code, gaps kept', () => {
    ouvrir([equipement('EQP-0001', 'A'), equipement('EQP-0005', 'B')]);
    remplir({ "Nom de l'équipement *": 'Pompe', 'Catégorie *': 'Irrigation' });
    cliquer("+ Ajouter l'équipement");
    expect(lu(PARC).map((e: { code: string }) => e.code)).toEqual(['EQP-0001', 'EQP-0005', 'EQP-0006']);
  });

  it('refuses a blank name or category without a word and without writing', () => {
    ouvrir([equipement('EQP-0001', 'A')]);
    const avant = stocke(PARC);
    remplir({ "Nom de l'équipement *": '   ', 'Catégorie *': 'Irrigation' });
    cliquer("+ Ajouter l'équipement");
    expect(screen.queryByRole('status')).toBeNull();
    expect(stocke(PARC)).toBe(avant);
  });

  it('edits in place, keeping the code and what the form does not set; the state stays chosen', () => {
    ouvrir([equipement('EQP-0001', 'Tracteur', { serie: 'X1' }), equipement('EQP-0002', 'Pompe')]);
    cliquer('Modifier', within(bloc(/^Registre du matériel/)).getAllByRole('row')[1]);
    expect(screen.getByRole('heading', { name: "Modifier l'équipement EQP-0001" })).toBeTruthy();
    remplir({ État: 'En panne', Affectation: ' Kollo ' });
    cliquer('Enregistrer les modifications');
    expect(statut()).toBe('Équipement modifié.');
    expect(lu(PARC)).toEqual([
      equipement('EQP-0001', 'Tracteur', { serie: 'X1', etat: 'En panne', affectation: 'Kollo' }),
      equipement('EQP-0002', 'Pompe'),
    ]);
    expect(screen.getByRole('heading', { name: 'Enregistrer un équipement' })).toBeTruthy();
    expect(valeur('État')).toBe('En panne');
    cliquer('Modifier', within(bloc(/^Registre du matériel/)).getAllByRole('row')[2]);
    cliquer('Annuler la modification');
    expect(valeur('État')).toBe('Disponible');
  });

  it('keeps a state written by other means through an edit that does not touch it', () => {
    ouvrir([equipement('EQP-0001', 'Semoir', { etat: 'Réformé' })]);
    cliquer('Modifier', within(bloc(/^Registre du matériel/)).getAllByRole('row')[1]);
    expect(valeur('État')).toBe('Réformé');
    remplir({ Affectation: 'Magasin' });
    cliquer('Enregistrer les modifications');
    expect(lu(PARC)).toEqual([equipement('EQP-0001', 'Semoir', { etat: 'Réformé', affectation: 'Magasin' })]);
  });

  it.each([
    { cas: 'storage refuses the write', casser: (s: StockageDeTest) => s.refuser.add(PARC), texte: undefined },
    { cas: 'the register is not JSON', casser: (s: StockageDeTest) => s.donnees.set(PARC, '{oops'), texte: '{oops' },
  ])('keeps the list and the form when $cas', ({ casser, texte: initial }) => {
    ouvrir(initial ?? [equipement('EQP-0001', 'Tracteur')]);
    casser(stockage);
    const avant = stocke(PARC);
    remplir({ "Nom de l'équipement *": 'Pompe', 'Catégorie *': 'Irrigation' });
    cliquer("+ Ajouter l'équipement");
    expect(statut()).toBe(initial ? ILLISIBLE : "Erreur d'enregistrement.");
    expect(stocke(PARC)).toBe(avant);
    expect(valeur("Nom de l'équipement *")).toBe('Pompe');
  });

  it('finds "EQP-0001 Tracteur" and filters by state, counting the rows shown', () => {
    ouvrir([equipement('EQP-0001', 'Tracteur'), equipement('EQP-0002', 'Pompe', { etat: 'En panne' }), { nom: 5 }]);
    fireEvent.change(screen.getByLabelText('Rechercher un équipement'), { target: { value: 'EQP-0001 Tracteur' } });
    expect(lignes(/^Registre du matériel/).map((l) => l[0])).toEqual(['EQP-0001']);
    expect(screen.getByText('1 résultat(s)')).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Rechercher un équipement'), { target: { value: '' } });
    fireEvent.change(screen.getByLabelText('Filtrer par état'), { target: { value: 'Hors service' } });
    expect(lignes(/^Registre du matériel/)).toEqual([['Aucun équipement ne correspond aux critères.']]);
    expect(screen.getByRole('option', { name: 'Tous les états' })).toHaveProperty('value', 'Tous');
    expect(screen.getByRole('heading', { name: 'Registre du matériel (3)' })).toBeTruthy();
  });
});

describe('EcranEquipements: maintenance', () => {
  it('adds MNT-0001 to the log read again; the machine keeps its state; the choices stay', () => {
    const parc = [equipement('EQP-0001', 'Tracteur', { etat: 'En panne' })];
    ouvrir(parc);
    const autre = maintenance('MNT-0042', 'EQP-0001', 'Terminée');
    stockage.donnees.set(JOURNAL, JSON.stringify([autre]));
    maintenir({ 'Équipement *': 'EQP-0001', 'Date de maintenance *': '2026-06-02', 'Description *': ' Embrayage ' });
    expect(statut()).toBe('Maintenance enregistrée.');
    expect(stocke(JOURNAL)).toBe(
      JSON.stringify([
        autre,
        {
          code: 'MNT-0001',
          equipementCode: 'EQP-0001',
          date: '2026-06-02',
          description: 'Embrayage',
          statut: 'Prévue',
        },
      ]),
    );
    expect(stocke(PARC)).toBe(JSON.stringify(parc));
    expect(lignes(/^Historique des maintenances/).at(-1)).toEqual([
      'MNT-0001',
      'Tracteur',
      '2026-06-02',
      'Embrayage',
      'Prévue',
    ]);
    expect(valeur('Équipement *')).toBe('EQP-0001');
    expect(valeur('Description *')).toBe('');
  });

  it('counts planned and running work as not finished, and names an unknown machine by its code', () => {
    ouvrir(
      [equipement('EQP-0001', 'Tracteur'), equipement('EQP-0002', 'Semoir', { etat: 'Hors service' })],
      [
        maintenance('MNT-0001', 'EQP-0001', 'Prévue'),
        maintenance('MNT-0002', 'EQP-0404', 'En cours'),
        maintenance('MNT-0003', 'EQP-0001', 'Terminée'),
      ],
    );
    expect(chiffres()).toEqual(['2', '1', '0', '0', '2']);
    expect(lignes(/^Historique des maintenances/).map((l) => l[1])).toEqual(['Tracteur', 'EQP-0404', 'Tracteur']);
  });

  it.each([
    {
      cas: 'storage refuses the write',
      casser: (s: StockageDeTest) => s.refuser.add(JOURNAL),
      attendu: "Erreur d'enregistrement de la maintenance.",
      apres: '[]',
    },
    {
      cas: 'the log has become unreadable',
      casser: (s: StockageDeTest) => s.donnees.set(JOURNAL, '{oops'),
      attendu: ILLISIBLE,
      apres: '{oops',
    },
  ])('keeps the log and the form when $cas', ({ casser, attendu, apres }) => {
    ouvrir([equipement('EQP-0001', 'Tracteur')], []);
    casser(stockage);
    maintenir({ 'Équipement *': 'EQP-0001', 'Date de maintenance *': '2026-06-02', 'Description *': 'Pneus' });
    expect(statut()).toBe(attendu);
    expect(stocke(JOURNAL)).toBe(apres);
    expect(lignes(/^Historique des maintenances/)).toEqual([['Aucune maintenance enregistrée.']]);
    expect(valeur('Description *')).toBe('Pneus');
  });
});
