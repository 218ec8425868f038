import { describe, expect, it } from 'vitest';
import type {
  CultureEnregistree,
  EntreeStockRecolte,
  Exploitation,
  Parcelle,
  Producteur,
  Recolte,
} from '../data/types';
import {
  creerRecolte,
  culturesProposees,
  filtrerRecoltes,
  formulaireNouvelleRecolte,
  modifierRecolte,
  questionEntreeStock,
  verifierRecolte,
  type FormulaireRecolte,
} from './recoltes.rules';

const producteurs = [
  { id: 'p2', code: 'PRO-0002', nom: 'Issa', prenom: 'Mariama' },
  { id: 'p1', code: 'PRO-0001', nom: 'Moussa', prenom: 'Abdou' },
] as Producteur[];
const exploitations = [
  { id: 'e1', code: 'EXP-0001', nom: 'Ferme de Kollo', producteurId: 'p1' },
  { id: 'e2', code: 'EXP-0002', nom: 'Ferme de Say', producteurId: 'p2' },
] as Exploitation[];
const parcelles = [
  { id: 'pa1', code: 'PAR-0001', nom: 'Champ nord', exploitationId: 'e2', statut: 'Active' },
  { id: 'pa2', code: 'PAR-0002', nom: 'Champ sud', exploitationId: 'e2', statut: 'Inactive' },
] as Parcelle[];
const cultures = [
  { id: 'c1', code: 'CUL-0001', culture: 'Mil', parcelleId: 'pa1' },
  { id: 'c2', code: 'CUL-0002', culture: 'Sorgho', parcelleId: 'pa1' },
] as CultureEnregistree[];

const formulaire = (champs: Partial<FormulaireRecolte> = {}): FormulaireRecolte => ({
  ...formulaireNouvelleRecolte(producteurs, exploitations, '2026-03-01'),
  quantite: 120,
  ...champs,
});

const liaisons = (entreesStock: EntreeStockRecolte[] = []) => ({
  exploitations,
  lireParcelles: () => parcelles,
  lireCultures: () => cultures,
  entreesStock,
});

describe('a new harvest form', () => {
  it('preselects the newest producer and that producer’s first farm', () => {
    expect(formulaireNouvelleRecolte(producteurs, exploitations, '2026-03-01')).toMatchObject({
      producteurId: 'p2',
      exploitationId: 'e2',
      culture: 'Mil',
      unite: 'kg',
      dateRecolte: '2026-03-01',
      quantite: 0,
    });
  });

  it('leaves the farm empty when the newest producer has none', () => {
    const seul = [{ id: 'p9' }] as Producteur[];
    expect(formulaireNouvelleRecolte(seul, exploitations, '2026-03-01').exploitationId).toBe('');
  });
});

describe('verifierRecolte', () => {
  const issue = (refus: string | null) =>
    refus === null ? { ok: true, value: undefined } : { ok: false, error: refus };
  const invalide = 'Récolte invalide : contrôlez les quantités et le rattachement producteur/exploitation';
  it.each([
    { cas: 'quantity 0', champs: { quantite: 0 }, refus: invalide },
    { cas: 'negative price', champs: { prixVente: -1 }, refus: invalide },
    { cas: 'no date', champs: { dateRecolte: '' }, refus: invalide },
    { cas: 'blank crop', champs: { culture: '  ' }, refus: invalide },
    { cas: 'farm of another producer', champs: { exploitationId: 'e1' }, refus: invalide },
    { cas: 'unknown farm', champs: { exploitationId: 'e9' }, refus: invalide },
    {
      cas: 'crop without parcel',
      champs: { cultureId: 'c1' },
      refus: 'Choisissez une parcelle avant la culture enregistrée',
    },
    {
      cas: 'inactive parcel',
      champs: { parcelleId: 'pa2' },
      refus: "Parcelle absente, inactive ou incompatible avec l'exploitation",
    },
    {
      cas: 'missing parcel',
      champs: { parcelleId: 'pa9' },
      refus: "Parcelle absente, inactive ou incompatible avec l'exploitation",
    },
    {
      cas: 'crop of another name',
      champs: { parcelleId: 'pa1', cultureId: 'c2' },
      refus: 'Culture enregistrée incompatible avec la parcelle ou le produit',
    },
    { cas: 'parcel and crop that match', champs: { parcelleId: 'pa1', cultureId: 'c1' }, refus: null },
    { cas: 'no link', champs: {}, refus: null },
  ])('$cas: $refus', ({ champs, refus }) => {
    expect(verifierRecolte(formulaire(champs), null, liaisons())).toEqual(issue(refus));
  });

  it('refuses an edit of a harvest entered into stock, after the link checks', () => {
    const posting = { recolteId: 'r1' } as EntreeStockRecolte;
    expect(verifierRecolte(formulaire(), 'r1', liaisons([posting]))).toEqual(
      issue('Modification refusée : récolte déjà entrée en stock'),
    );
    expect(verifierRecolte(formulaire({ quantite: 0 }), 'r1', liaisons([posting]))).toEqual(issue(invalide));
    expect(verifierRecolte(formulaire(), 'r2', liaisons([posting]))).toEqual(issue(null));
  });
});

describe('saving', () => {
  it('stores a new harvest first, with the next REC code and the stored property order', () => {
    const anciennes = [{ id: 'r0', code: 'REC-0009' }] as Recolte[];
    const [nouvelle] = creerRecolte(
      formulaire({ quantite: '2.5' as unknown as number, prixVente: 150 }),
      anciennes,
      'r1',
      new Date('2026-03-01T08:30:00.000Z'),
    );
    expect(Object.keys(nouvelle)).toEqual([
      'producteurId',
      'exploitationId',
      'culture',
      'parcelleId',
      'cultureId',
      'dateRecolte',
      'quantite',
      'unite',
      'prixVente',
      'observations',
      'id',
      'code',
      'createdAt',
    ]);
    expect(nouvelle).toMatchObject({
      id: 'r1',
      code: 'REC-0010',
      quantite: 2.5,
      prixVente: 150,
      createdAt: '2026-03-01T08:30:00.000Z',
    });
  });

  it('keeps identity and extra properties of an edited harvest', () => {
    const stockee = { id: 'r1', code: 'REC-0001', createdAt: 'x', note: 'ancienne', ...formulaire() } as Recolte;
    const [modifiee] = modifierRecolte({ ...formulaire(), quantite: 80 }, stockee, [stockee]);
    expect(modifiee).toEqual({ ...stockee, quantite: 80 });
  });

  it('asks before entering into stock with the quantity as stored', () => {
    expect(questionEntreeStock({ quantite: 2.5, unite: 'tonnes', code: 'REC-0004' } as Recolte)).toBe(
      'Entrer 2.5 tonnes de REC-0004 dans un nouveau lot de stock ? Cette opération est irréversible.',
    );
  });
});

describe('choices and search', () => {
  it('offers no registered crop until a parcel is chosen, then only those of the same name', () => {
    expect(culturesProposees(cultures, '', 'Mil')).toEqual([]);
    expect(culturesProposees(cultures, 'pa1', 'Mil').map((c) => c.id)).toEqual(['c1']);
  });

  it('searches the stored date, the crop and the names of producer and farm', () => {
    const recoltes = [
      {
        id: 'a',
        code: 'REC-0002',
        culture: 'Mil',
        dateRecolte: '2024-05-12',
        unite: 'kg',
        producteurId: 'p2',
        exploitationId: 'e2',
      },
      {
        id: 'b',
        code: 'REC-0001',
        culture: 'Niébé',
        dateRecolte: '2024-06-01',
        unite: 'sacs',
        producteurId: 'p1',
        exploitationId: 'e1',
      },
    ] as Recolte[];
    const chercher = (texte: string) =>
      filtrerRecoltes(recoltes, texte, { producteurs, exploitations }).map((r) => r.id);
    expect(chercher('2024-05')).toEqual(['a']);
    expect(chercher(' abdou ')).toEqual(['b']);
    expect(chercher('KOLLO')).toEqual(['b']);
    expect(chercher('niebe')).toEqual([]);
    expect(chercher('')).toEqual(['a', 'b']);
  });
});
