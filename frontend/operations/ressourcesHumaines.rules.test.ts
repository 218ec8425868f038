import { describe, expect, it } from 'vitest';
import { failure, success } from '../data/resultat';
import {
  compteursPersonnel,
  ficheChoisie,
  ficheVide,
  nomEmploye,
  nouvelleFiche,
  presenceExiste,
  verifierFiche,
  type FormulaireFiche,
} from './ressourcesHumaines.rules';

const EXISTE = 'Ce matricule existe déjà. Utilisez le matricule officiel de cet autre employé.';
const MANQUE = 'Renseignez le matricule, le nom complet et la fonction.';
const DATES = 'La date de fin doit être postérieure ou égale à la date de début.';

const employes = [
  { matricule: 'MAT-01', nom: 'Awa Issa', fonction: 'Chauffeur', statut: 'Actif' },
  { matricule: 42, nom: 'Ali', fonction: 'Gardien', statut: 'En congé' },
  { nom: 'Sans matricule', statut: 'Inactif' },
];
const fiche = (champs: Partial<FormulaireFiche>) => ({
  ...ficheVide,
  nom: 'Moussa',
  fonction: 'Tractoriste',
  ...champs,
});

describe('verifierFiche', () => {
  it.each([
    { cas: 'mat-01 while MAT-01 exists', champs: { matricule: 'mat-01' }, nouvelle: true, attendu: EXISTE },
    { cas: ' mat-01 with blanks', champs: { matricule: ' mat-01 ' }, nouvelle: true, attendu: EXISTE },
    { cas: 'the text of a numeric staff number', champs: { matricule: '42' }, nouvelle: true, attendu: EXISTE },
    { cas: 'an edited sheet keeps its number', champs: { matricule: 'MAT-01' }, nouvelle: false, attendu: null },
    { cas: 'a new number', champs: { matricule: 'MAT-02' }, nouvelle: true, attendu: null },
    {
      cas: 'an empty name even with wrong dates',
      champs: { matricule: 'MAT-02', nom: ' ', dateDebut: '2026-05-02', dateFin: '2026-05-01' },
      nouvelle: true,
      attendu: MANQUE,
    },
    { cas: 'a number of blanks', champs: { matricule: '  ' }, nouvelle: true, attendu: MANQUE },
    {
      cas: 'an end without a start',
      champs: { matricule: 'MAT-02', dateFin: '2026-05-01' },
      nouvelle: true,
      attendu: DATES,
    },
    {
      cas: 'dates before a duplicate number',
      champs: { matricule: 'MAT-01', dateDebut: '2026-05-02', dateFin: '2026-05-01' },
      nouvelle: true,
      attendu: DATES,
    },
    {
      cas: 'equal dates',
      champs: { matricule: 'MAT-02', dateDebut: '2026-05-01', dateFin: '2026-05-01' },
      nouvelle: true,
      attendu: null,
    },
  ])('$cas', ({ champs, nouvelle, attendu }) => {
    expect(verifierFiche(fiche(champs), employes, nouvelle)).toEqual(
      attendu === null ? success(undefined) : failure(attendu),
    );
  });
});

it('nouvelleFiche stores the trimmed number first, then the values in their order', () => {
  const stockee = nouvelleFiche(fiche({ matricule: ' MAT-03 ', nom: ' Moussa ', telephone: ' 90 00 ' }));
  expect(JSON.stringify(stockee)).toBe(
    '{"matricule":"MAT-03","nom":"Moussa","fonction":"Tractoriste","affectation":"","telephone":"90 00","statut":"Actif","typeContrat":"Saisonnier","dateDebut":"","dateFin":""}',
  );
});

it('ficheChoisie finds a sheet by the staff number the list shows, a number included', () => {
  expect(ficheChoisie(employes, '42')).toBe(employes[1]);
  expect(ficheChoisie(employes, '')).toBeUndefined();
});

it('presenceExiste compares staff number and day exactly, whatever the status', () => {
  const journal = [{ code: 'c', matricule: 'MAT-01', date: '2026-05-01', statut: 'Absent' }, null, 3];
  expect(presenceExiste(journal, 'MAT-01', '2026-05-01')).toBe(true);
  expect(presenceExiste(journal, 'mat-01', '2026-05-01')).toBe(false);
  expect(presenceExiste(journal, 'MAT-01', '2026-05-02')).toBe(false);
});

it.each([
  { matricule: 'MAT-01', attendu: 'Awa Issa' },
  { matricule: 42, attendu: 'Ali' },
  { matricule: '42', attendu: 'Employé non retrouvé' },
  { matricule: 'MAT-99', attendu: 'Employé non retrouvé' },
])('nomEmploye($matricule) is $attendu', ({ matricule, attendu }) => {
  expect(nomEmploye(employes, matricule)).toBe(attendu);
});

it('compteursPersonnel: an inactive sheet counts only in the total; attendance rows all days together', () => {
  expect(compteursPersonnel(employes, [{}, {}, {}])).toEqual({ effectif: 3, actifs: 1, enConge: 1, presences: 3 });
});
