import { describe, expect, it } from 'vitest';
import {
  ajouterUtilisateur,
  basculerStatut,
  compterUtilisateurs,
  filtrerUtilisateurs,
  modifierUtilisateur,
  verifierUtilisateur,
  type FiltreStatut,
} from './utilisateurs.rules';
import type { Utilisateur } from '../data/types';

function utilisateur(champs: Partial<Utilisateur>): Utilisateur {
  return {
    nom: 'Issoufou',
    prenom: 'Aïcha',
    identifiant: 'aissoufou',
    fonction: 'Agronome',
    structure: 'Union Maradi',
    role: 'Agent de terrain',
    id: 'u1',
    statut: 'Actif',
    createdAt: '2026-01-05T08:00:00.000Z',
    ...champs,
  };
}

const registre = [
  utilisateur({}),
  utilisateur({
    id: 'u2',
    nom: 'Moussa',
    prenom: 'Ali',
    identifiant: 'Élise',
    role: 'Comptable',
    statut: 'Suspendu',
    fonction: '',
  }),
  utilisateur({ id: 'u3', nom: 'Garba', prenom: 'Hawa', identifiant: 'hgarba', role: 'Administrateur' }),
];

const formulaire = {
  nom: 'Sani',
  prenom: 'Idé',
  identifiant: 'isani',
  fonction: '',
  structure: '',
  role: 'Consultant',
};

describe('refusing a user form', () => {
  it.each([
    {
      cas: 'family name of blanks',
      champs: { nom: '   ' },
      rangEdite: null,
      attendu: 'Nom, prénom et identifiant sont obligatoires.',
    },
    {
      cas: 'empty first name',
      champs: { prenom: '' },
      rangEdite: null,
      attendu: 'Nom, prénom et identifiant sont obligatoires.',
    },
    {
      cas: 'identifier of blanks',
      champs: { identifiant: ' \t' },
      rangEdite: null,
      attendu: 'Nom, prénom et identifiant sont obligatoires.',
    },
    {
      cas: 'same identifier in another case, with blanks',
      champs: { identifiant: '  AISSOUFOU ' },
      rangEdite: null,
      attendu: 'Cet identifiant existe déjà.',
    },
    {
      cas: 'accented capital matches its lower case',
      champs: { identifiant: 'élise' },
      rangEdite: null,
      attendu: 'Cet identifiant existe déjà.',
    },
    {
      cas: 'another user’s identifier while editing',
      champs: { identifiant: 'hgarba' },
      rangEdite: 0,
      attendu: 'Cet identifiant existe déjà.',
    },
    { cas: 'an accent makes another identifier', champs: { identifiant: 'elise' }, rangEdite: null, attendu: null },
    {
      cas: 'the edited user keeps its own identifier',
      champs: { identifiant: 'AIssoufou' },
      rangEdite: 0,
      attendu: null,
    },
  ])('$cas', ({ champs, rangEdite, attendu }) => {
    expect(verifierUtilisateur({ ...formulaire, ...champs }, registre, rangEdite)).toEqual(
      attendu === null ? { ok: true, value: undefined } : { ok: false, error: attendu },
    );
  });

  it('does not break on a stored record whose identifier is not a text', () => {
    const abime = [{ ...utilisateur({}), identifiant: 42 } as unknown as Utilisateur];
    expect(verifierUtilisateur(formulaire, abime, null)).toEqual({ ok: true, value: undefined });
  });
});

describe('search and status filter', () => {
  it.each<{ recherche: string; filtre: FiltreStatut; ids: string[] }>([
    { recherche: '', filtre: 'Tous', ids: ['u1', 'u2', 'u3'] },
    { recherche: 'COMPTABLE', filtre: 'Tous', ids: ['u2'] },
    { recherche: 'aïcha', filtre: 'Tous', ids: ['u1'] },
    { recherche: 'aicha', filtre: 'Tous', ids: [] },
    { recherche: 'issoufou aïcha', filtre: 'Tous', ids: ['u1'] },
    { recherche: 'aïcha issoufou', filtre: 'Tous', ids: [] },
    { recherche: 'union maradi', filtre: 'Actif', ids: ['u1', 'u3'] },
    { recherche: '  hgarba', filtre: 'Tous', ids: [] },
    { recherche: '', filtre: 'Suspendu', ids: ['u2'] },
  ])('"$recherche" with $filtre shows $ids', ({ recherche, filtre, ids }) => {
    expect(filtrerUtilisateurs(registre, recherche, filtre).map((u) => u.id)).toEqual(ids);
  });

  it('counts over the whole register, administrators whatever their status', () => {
    const suspendu = basculerStatut(registre, 2);
    expect(compterUtilisateurs(suspendu)).toEqual({ total: 3, actifs: 1, administrateurs: 1 });
  });
});

describe('changing the register', () => {
  it('puts a new active user first, trimming only name, first name and identifier', () => {
    const liste = ajouterUtilisateur(
      registre,
      { ...formulaire, nom: ' Sani ', identifiant: ' isani ', fonction: ' Chef ', structure: ' ' },
      'u9',
      new Date('2026-03-01T10:00:00Z'),
    );
    expect(liste[0]).toEqual({
      nom: 'Sani',
      prenom: 'Idé',
      identifiant: 'isani',
      fonction: ' Chef ',
      structure: ' ',
      role: 'Consultant',
      id: 'u9',
      statut: 'Actif',
      createdAt: '2026-03-01T10:00:00.000Z',
    });
    expect(Object.keys(liste[0])).toEqual([
      'nom',
      'prenom',
      'identifiant',
      'fonction',
      'structure',
      'role',
      'id',
      'statut',
      'createdAt',
    ]);
    expect(liste.slice(1)).toEqual(registre);
  });

  it('edits in place, keeping id, status and creation time', () => {
    const suspendu = basculerStatut(registre, 0);
    const liste = modifierUtilisateur(suspendu, 0, { ...formulaire, prenom: ' Idé ' });
    expect(liste.map((u) => u.id)).toEqual(['u1', 'u2', 'u3']);
    expect(liste[0]).toMatchObject({
      nom: 'Sani',
      prenom: 'Idé',
      id: 'u1',
      statut: 'Suspendu',
      createdAt: '2026-01-05T08:00:00.000Z',
    });
    expect(liste[1]).toBe(suspendu[1]);
  });

  it('moves a status between Actif and Suspendu, any other status becoming Actif', () => {
    const etrange = [utilisateur({ statut: 'Bloqué' })];
    expect(basculerStatut(registre, 0)[0].statut).toBe('Suspendu');
    expect(basculerStatut(registre, 1)[1].statut).toBe('Actif');
    expect(basculerStatut(etrange, 0)[0].statut).toBe('Actif');
  });
});
