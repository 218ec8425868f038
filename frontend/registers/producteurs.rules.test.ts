import { describe, expect, it, vi } from 'vitest';
import type { Producteur } from '../data/types';
import { filtrerProducteurs, initiales, nouveauProducteur } from './producteurs.rules';

const producteurs = [
  {
    id: 'p3',
    code: 'PRO-0003',
    prenom: 'Issa',
    nom: 'Moussa',
    telephone: '90 11 22 33',
    region: 'Dosso',
    commune: 'Gaya',
    village: '',
    production: 'Élevage',
    statut: 'Actif',
    sexe: 'Homme',
  },
  {
    id: 'p2',
    code: 'PRO-0002',
    prenom: 'Awa',
    nom: 'Sani',
    telephone: '',
    region: 'Tahoua',
    commune: '',
    village: 'Bagga',
    production: 'Céréales',
    statut: 'Inactif',
    sexe: 'Femme',
  },
  {
    id: 'p1',
    code: 'PRO-0001',
    prenom: 'Hawa',
    nom: 'Issa',
    telephone: '',
    region: '',
    commune: '',
    village: '',
    production: 'Maraîchage',
    statut: 'Actif',
    sexe: 'Femme',
  },
] as Producteur[];

describe('filtrerProducteurs', () => {
  it.each([
    { recherche: '  pro-0002  ', statut: 'Tous', codes: ['PRO-0002'] },
    { recherche: 'élevage', statut: 'Tous', codes: ['PRO-0003'] },
    { recherche: 'elevage', statut: 'Tous', codes: [] },
    { recherche: 'moussa issa', statut: 'Tous', codes: ['PRO-0003'] },
    { recherche: 'issa moussa', statut: 'Tous', codes: [] },
    { recherche: 'issa', statut: 'Tous', codes: ['PRO-0003', 'PRO-0001'] },
    { recherche: 'issa', statut: 'Inactif', codes: [] },
    { recherche: '', statut: 'Inactif', codes: ['PRO-0002'] },
    // Sex and status are not searched.
    { recherche: 'femme', statut: 'Tous', codes: [] },
    { recherche: 'actif', statut: 'Tous', codes: [] },
    // An empty telephone still leaves its separator: name, first name, then two blanks.
    { recherche: 'sani awa  tahoua', statut: 'Tous', codes: ['PRO-0002'] },
  ])('"$recherche" ($statut) finds $codes', ({ recherche, statut, codes }) => {
    expect(filtrerProducteurs(producteurs, recherche, statut).map((p) => p.code)).toEqual(codes);
  });

  it('asks for the search texts only when there is a query, and searches those it is given', () => {
    const textes = vi.fn(() => ['', 'mil', '']);
    expect(filtrerProducteurs(producteurs, '  ', 'Tous', textes)).toHaveLength(3);
    expect(textes).not.toHaveBeenCalled();
    expect(filtrerProducteurs(producteurs, 'MIL', 'Tous', textes).map((p) => p.code)).toEqual(['PRO-0002']);
    expect(textes).toHaveBeenCalledTimes(1);
  });

  it('keeps records without a name searchable instead of failing', () => {
    const partiel = [{ id: 'x', code: 'PRO-0009', statut: 'Actif' }] as Producteur[];
    expect(filtrerProducteurs(partiel, 'pro-0009', 'Tous')).toHaveLength(1);
    expect(initiales(partiel[0])).toBe('');
  });

  it('builds a new record in the stored property order, numbered after the highest code', () => {
    const formulaire = {
      nom: 'Sani',
      prenom: 'Awa',
      sexe: 'Femme',
      categorieAge: 'Jeune',
      telephone: '',
      region: 'Tahoua',
      commune: '',
      village: '',
      production: 'Autre',
      statut: 'Actif',
    };
    const record = nouveauProducteur(formulaire, producteurs, 'id-1', new Date('2026-01-02T03:04:05.006Z'));
    expect(Object.keys(record)).toEqual([
      'nom',
      'prenom',
      'sexe',
      'categorieAge',
      'telephone',
      'region',
      'commune',
      'village',
      'production',
      'statut',
      'id',
      'code',
      'createdAt',
    ]);
    expect(record).toMatchObject({ id: 'id-1', code: 'PRO-0004', createdAt: '2026-01-02T03:04:05.006Z' });
  });
});
