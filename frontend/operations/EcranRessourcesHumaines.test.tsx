import { cleanup, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import type { StockageDeTest } from '../data/stockageDeTest';
import { cliquer, ouvrirEcran, remplir, valeur } from './ecranDeTest';
import { EcranRessourcesHumaines } from './EcranRessourcesHumaines';

const PERSONNEL = 'tivoro-rh-phase19-test-v1';
const PRESENCES = 'tivoro-rh-presences-phase19-test-v1';
const ILLISIBLE = 'Registre illisible : modification refusée pour protéger les données enregistrées.';

const fiche = (matricule: unknown, nom: string, champs: Record<string, unknown> = {}) => ({
  matricule,
  nom,
  fonction: 'Tractoriste',
  affectation: '',
  telephone: '',
  statut: 'Actif',
  ...champs,
});
const presence = (code: string, matricule: unknown, date: string, champs: Record<string, unknown> = {}) => ({
  code,
  matricule,
  date,
  statut: 'Présent',
  observation: '',
  ...champs,
});

let stockage: StockageDeTest;
function ouvrir(employes?: unknown, presences?: unknown) {
  stockage = ouvrirEcran(<EcranRessourcesHumaines />, { [PERSONNEL]: employes, [PRESENCES]: presences });
}
const stocke = (cle: string) => stockage.donnees.get(cle);
const lu = (cle: string) => JSON.parse(stocke(cle) ?? 'null');
const alertes = () => screen.queryAllByRole('alert').map((a) => a.textContent);
const tableau = (titre: string) => screen.getByRole('heading', { name: titre }).closest('.panel') as HTMLElement;
const lignes = (titre: string) =>
  within(tableau(titre))
    .queryAllByRole('row')
    .slice(1)
    .map((l) => [...l.querySelectorAll('td')].slice(0, -1).map((c) => c.textContent));

afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('EcranRessourcesHumaines: staff sheets', () => {
  it('adds a sheet at the end with its fields in stored order and empties the form without a message', () => {
    ouvrir([fiche('MAT-01', 'Awa Issa')]);
    remplir({
      'Matricule *': ' MAT-02 ',
      'Nom complet *': ' Moussa Ali ',
      'Fonction / Poste *': 'Chauffeur',
      Téléphone: ' 90 11 22 33 ',
      'Type de contrat': 'CDD',
      'Date de début': '2026-01-01',
      'Date de fin': '2026-01-01',
    });
    cliquer("Enregistrer l'employé");
    expect(stocke(PERSONNEL)).toBe(
      JSON.stringify([
        fiche('MAT-01', 'Awa Issa'),
        {
          matricule: 'MAT-02',
          nom: 'Moussa Ali',
          fonction: 'Chauffeur',
          affectation: '',
          telephone: '90 11 22 33',
          statut: 'Actif',
          typeContrat: 'CDD',
          dateDebut: '2026-01-01',
          dateFin: '2026-01-01',
        },
      ]),
    );
    expect(alertes()).toEqual([]);
    expect(valeur('Matricule *')).toBe('');
    expect(lignes('Registre du personnel')[1]).toEqual([
      'MAT-02',
      'Moussa Ali',
      'Chauffeur',
      '—',
      '90 11 22 33',
      'Actif',
      'CDD',
      '2026-01-01',
      '2026-01-01',
    ]);
  });

  it.each([
    {
      cas: '" mat-01 " while MAT-01 exists',
      champs: { 'Matricule *': ' mat-01 ' },
      attendu: 'Ce matricule existe déjà. Utilisez le matricule officiel de cet autre employé.',
    },
    {
      cas: 'an empty name with wrong dates: only the first failed check',
      champs: {
        'Matricule *': 'MAT-09',
        'Nom complet *': '',
        'Date de début': '2026-02-02',
        'Date de fin': '2026-02-01',
      },
      attendu: 'Renseignez le matricule, le nom complet et la fonction.',
    },
    {
      cas: 'an end without a start',
      champs: { 'Matricule *': 'MAT-09', 'Date de fin': '2026-02-01' },
      attendu: 'La date de fin doit être postérieure ou égale à la date de début.',
    },
  ])('refuses $cas and writes nothing', ({ champs, attendu }) => {
    ouvrir([fiche('MAT-01', 'Awa Issa')]);
    const avant = stocke(PERSONNEL);
    remplir({ 'Nom complet *': 'Moussa', 'Fonction / Poste *': 'Chauffeur', ...champs });
    cliquer("Enregistrer l'employé");
    expect(alertes()).toEqual([attendu]);
    expect(stocke(PERSONNEL)).toBe(avant);
  });

  it('edits a sheet in place with its number fixed, keeping what the form does not set', () => {
    ouvrir([fiche('MAT-01', 'Awa Issa', { prime: 5000 }), fiche('MAT-02', 'Ali')]);
    cliquer('Modifier', within(tableau('Registre du personnel')).getAllByRole('row')[1]);
    expect(screen.getByRole('heading', { name: 'Modifier la fiche du personnel' })).toBeTruthy();
    expect((screen.getByLabelText('Matricule *') as HTMLInputElement).disabled).toBe(true);
    expect(screen.getByText("Conservé pour protéger l'historique des présences")).toBeTruthy();
    expect(valeur('Type de contrat')).toBe('Saisonnier');
    remplir({ Statut: 'En congé', Affectation: ' Ferme nord ' });
    cliquer('Enregistrer les modifications');
    expect(lu(PERSONNEL)).toEqual([
      {
        ...fiche('MAT-01', 'Awa Issa', { prime: 5000, statut: 'En congé', affectation: 'Ferme nord' }),
        typeContrat: 'Saisonnier',
        dateDebut: '',
        dateFin: '',
      },
      fiche('MAT-02', 'Ali'),
    ]);
    expect(screen.getByRole('heading', { name: 'Nouvelle fiche du personnel' })).toBeTruthy();
  });

  it('keeps the list, the form and its edition when storage refuses the write', () => {
    ouvrir([fiche('MAT-01', 'Awa Issa')]);
    const avant = stocke(PERSONNEL);
    stockage.refuser.add(PERSONNEL);
    cliquer('Modifier', within(tableau('Registre du personnel')).getAllByRole('row')[1]);
    remplir({ 'Nom complet *': 'Awa I.' });
    cliquer('Enregistrer les modifications');
    expect(alertes()).toEqual(["Enregistrement impossible. Vérifiez l'espace de stockage disponible."]);
    expect(stocke(PERSONNEL)).toBe(avant);
    expect(lignes('Registre du personnel')[0][1]).toBe('Awa Issa');
    expect(valeur('Nom complet *')).toBe('Awa I.');
  });

  it('never writes over a staff register that is not JSON', () => {
    ouvrir('{oops');
    remplir({ 'Matricule *': 'MAT-01', 'Nom complet *': 'Awa', 'Fonction / Poste *': 'Chauffeur' });
    cliquer("Enregistrer l'employé");
    expect(alertes()).toEqual([ILLISIBLE]);
    expect(stocke(PERSONNEL)).toBe('{oops');
  });

  it('shows, compares and edits a sheet stored with a numeric staff number or without its texts', () => {
    ouvrir([fiche(42, 'Ali', { typeContrat: 'CDI' }), null, { nom: 7 }]);
    expect(lignes('Registre du personnel')).toEqual([
      ['42', 'Ali', 'Tractoriste', '—', '—', 'Actif', 'CDI', '—', '—'],
      ['', '7', '', '—', '—', '', '—', '—', '—'],
    ]);
    expect(screen.getByText('Effectif total').nextElementSibling?.textContent).toBe('2');
    remplir({ 'Matricule *': '42', 'Nom complet *': 'Autre', 'Fonction / Poste *': 'Gardien' });
    cliquer("Enregistrer l'employé");
    expect(alertes()).toEqual(['Ce matricule existe déjà. Utilisez le matricule officiel de cet autre employé.']);

    cliquer('Modifier', within(tableau('Registre du personnel')).getAllByRole('row')[1]);
    remplir({ 'Nom complet *': 'Ali Garba' });
    cliquer('Enregistrer les modifications');
    expect(lu(PERSONNEL)[0]).toMatchObject({ matricule: 42, nom: 'Ali Garba' });
    expect(lu(PERSONNEL).slice(1)).toEqual([null, { nom: 7 }]);
  });
});

describe('EcranRessourcesHumaines: attendance', () => {
  it('adds a row to the log read again, keeps the choices and empties the observation', () => {
    ouvrir([fiche('MAT-01', 'Awa Issa'), fiche(42, 'Ali')], [presence('p1', 'MAT-01', '2026-05-01')]);
    const ajoutee = presence('p2', 'MAT-01', '2026-05-02');
    stockage.donnees.set(PRESENCES, JSON.stringify([presence('p1', 'MAT-01', '2026-05-01'), ajoutee]));
    remplir({ Employé: '42', Date: '2026-05-01', Présence: 'Absent', Observation: ' Malade ' });
    cliquer('Enregistrer la présence');
    const journal = lu(PRESENCES);
    expect(journal.slice(0, 2)).toEqual([presence('p1', 'MAT-01', '2026-05-01'), ajoutee]);
    expect(Object.keys(journal[2])).toEqual(['code', 'matricule', 'date', 'statut', 'observation']);
    expect(journal[2]).toMatchObject({ matricule: 42, date: '2026-05-01', statut: 'Absent', observation: 'Malade' });
    expect(lignes('Historique des présences').map((l) => l[1])).toEqual(['Awa Issa', 'Awa Issa', 'Ali']);
    expect(valeur('Employé')).toBe('42');
    expect(valeur('Date')).toBe('2026-05-01');
    expect(valeur('Observation')).toBe('');
  });

  it.each([
    { cas: 'no staff member chosen', champs: { Date: '2026-05-01' }, attendu: 'Sélectionnez un employé et une date.' },
    {
      cas: 'a second row for one person and day',
      champs: { Employé: 'MAT-01', Date: '2026-05-01', Présence: 'Congé' },
      attendu: 'Une présence existe déjà pour cet employé à cette date.',
    },
  ])('refuses $cas and writes nothing', ({ champs, attendu }) => {
    ouvrir([fiche('MAT-01', 'Awa Issa')], [presence('p1', 'MAT-01', '2026-05-01')]);
    const avant = stocke(PRESENCES);
    remplir(champs);
    cliquer('Enregistrer la présence');
    expect(alertes()).toEqual([attendu]);
    expect(stocke(PRESENCES)).toBe(avant);
  });

  it.each([
    {
      cas: 'storage refuses the write',
      casser: (s: StockageDeTest) => s.refuser.add(PRESENCES),
      attendu: "Impossible d'enregistrer la présence.",
      texte: null,
    },
    {
      cas: 'the log has become unreadable',
      casser: (s: StockageDeTest) => s.donnees.set(PRESENCES, '{oops'),
      attendu: ILLISIBLE,
      texte: '{oops',
    },
  ])('keeps everything when $cas', ({ casser, attendu, texte: apres }) => {
    ouvrir([fiche('MAT-01', 'Awa Issa')], [presence('p1', 'MAT-01', '2026-05-01')]);
    const avant = stocke(PRESENCES);
    casser(stockage);
    remplir({ Employé: 'MAT-01', Date: '2026-05-03', Observation: 'Retard' });
    cliquer('Enregistrer la présence');
    expect(alertes()).toEqual([attendu]);
    expect(stocke(PRESENCES)).toBe(apres ?? avant);
    expect(lignes('Historique des présences')).toHaveLength(1);
    expect(valeur('Observation')).toBe('Retard');
  });

  it('shows "Employé non retrouvé" for a row without its sheet, and deletes a row after its confirmation', () => {
    ouvrir(
      [fiche('MAT-01', 'Awa Issa')],
      [presence('p1', 'MAT-01', '2026-05-01'), presence('p2', 'MAT-77', '2026-05-01')],
    );
    expect(lignes('Historique des présences')).toEqual([
      ['2026-05-01', 'Awa Issa', 'MAT-01', 'Présent', '—'],
      ['2026-05-01', 'Employé non retrouvé', 'MAT-77', 'Présent', '—'],
    ]);
    const seconde = within(tableau('Historique des présences')).getAllByRole('row')[2];
    cliquer('Supprimer', seconde);
    cliquer('Confirmer la suppression', seconde);
    expect(lu(PRESENCES)).toEqual([presence('p1', 'MAT-01', '2026-05-01')]);
    expect(alertes()).toEqual([]);
  });

  it.each([
    { cas: 'storage refuses the write', casser: (s: StockageDeTest) => s.refuser.add(PRESENCES) },
    {
      cas: 'the code names two rows',
      casser: (s: StockageDeTest) =>
        s.donnees.set(
          PRESENCES,
          JSON.stringify([presence('p1', 'MAT-01', '2026-05-01'), presence('p1', 'MAT-01', '2026-05-02')]),
        ),
    },
  ])('changes nothing and says nothing when $cas', ({ casser }) => {
    ouvrir([fiche('MAT-01', 'Awa Issa')], [presence('p1', 'MAT-01', '2026-05-01')]);
    casser(stockage);
    const avant = stocke(PRESENCES);
    cliquer('Supprimer', tableau('Historique des présences'));
    cliquer('Confirmer la suppression', tableau('Historique des présences'));
    expect(stocke(PRESENCES)).toBe(avant);
    expect(lignes('Historique des présences')).toHaveLength(1);
    expect(alertes()).toEqual([]);
  });
});
