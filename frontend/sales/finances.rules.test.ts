import { describe, expect, it } from 'vitest';
import type { OperationFinanciere } from '../data/types';
import type { Encaissement } from '../data/typesCommerciaux';
import { changer, registreDe } from '../data/registre';
import {
  creerOperation,
  estProtegee,
  filtrerOperations,
  formulaireDepuis,
  modifierOperation,
  verifierLibre,
} from './finances.rules';

const operation = (champs: Partial<OperationFinanciere>): OperationFinanciere => ({
  id: 'o',
  code: 'FIN-0001',
  createdAt: '2026-01-01T00:00:00.000Z',
  type: 'Dépense',
  dateOperation: '2026-01-01',
  libelle: 'Achat',
  categorie: 'Intrants',
  montant: 0,
  modePaiement: 'Espèces',
  observations: '',
  ...champs,
});

const journal = [
  operation({
    id: 'a',
    code: 'FIN-0003',
    type: 'Recette',
    libelle: 'Vente de mil',
    categorie: 'Vente',
    montant: 45000,
  }),
  operation({ id: 'b', code: 'FIN-0002', libelle: 'Engrais', modePaiement: 'Mobile Money', observations: 'Sacs NPK' }),
  operation({ id: 'c', code: 'FIN-0001', libelle: 'Transport', categorie: 'Transport', dateOperation: '2026-02-10' }),
];

describe('filtrerOperations', () => {
  it.each([
    { recherche: '', type: 'Toutes', ids: ['a', 'b', 'c'] },
    { recherche: 'vente', type: 'Toutes', ids: ['a'] },
    { recherche: '  FIN-0002 ', type: 'Toutes', ids: ['b'] },
    { recherche: 'mobile money sacs', type: 'Toutes', ids: ['b'] },
    { recherche: '45000', type: 'Toutes', ids: [] },
    { recherche: '2026-02', type: 'Toutes', ids: ['c'] },
    { recherche: '', type: 'Dépense', ids: ['b', 'c'] },
    { recherche: 'vente', type: 'Dépense', ids: [] },
    { recherche: '', type: 'Recette', ids: ['a'] },
  ])('"$recherche" among $type keeps $ids, in journal order', ({ recherche, type, ids }) => {
    expect(filtrerOperations(journal, recherche, type).map((o) => o.id)).toEqual(ids);
  });
});

describe('entries by hand', () => {
  const formulaire = formulaireDepuis(operation({ libelle: '   ', montant: 1200 }));

  it('puts a new entry first with the number after the highest, even when older numbers are free', () => {
    const suivantes = creerOperation(formulaire, journal, 'n', new Date('2026-03-14T08:00:00.000Z'));
    expect(suivantes[0]).toEqual({ ...formulaire, id: 'n', code: 'FIN-0004', createdAt: '2026-03-14T08:00:00.000Z' });
    expect(suivantes.slice(1)).toEqual(journal);
    // Deleting the newest entry gives its number again.
    expect(creerOperation(formulaire, suivantes.slice(1), 'm', new Date())[0].code).toBe('FIN-0004');
  });

  it('saves an unreadable amount as 0', () => {
    const vide = { ...formulaire, montant: 'abc' as unknown as number };
    expect(creerOperation(vide, [], 'n', new Date())[0].montant).toBe(0);
  });

  it('edits an entry in its place, keeping its id, code, creation time and other stored fields', () => {
    const stockes = [journal[0], null, { ...journal[1], piece: 'justificatif-12' }, journal[2]];
    const vue = registreDe<OperationFinanciere>(stockes);
    const ancienne = vue.liste[1];
    const modifiees = modifierOperation(
      { ...formulaireDepuis(ancienne), libelle: 'Engrais NPK', montant: 900 },
      ancienne,
      vue.liste,
    );
    expect(changer(vue, modifiees).elements).toEqual([
      journal[0],
      null,
      { ...journal[1], piece: 'justificatif-12', libelle: 'Engrais NPK', montant: 900 },
      journal[2],
    ]);
  });
});

it('protects the entries a payment points to, not a hand-made one with the same wording', () => {
  const paiements = [{ financeId: 'a' } as Encaissement];
  expect(estProtegee(journal[0], paiements)).toBe(true);
  expect(estProtegee({ ...journal[0], id: 'main' }, paiements)).toBe(false);
  expect(verifierLibre(journal[0], paiements, 'modification')).toEqual({
    ok: false,
    error: 'Écriture liée à un encaissement : modification interdite',
  });
  expect(verifierLibre(journal[0], paiements, 'suppression')).toEqual({
    ok: false,
    error: 'Écriture liée à un encaissement : suppression interdite',
  });
  expect(verifierLibre(journal[1], paiements, 'suppression').ok).toBe(true);
});
