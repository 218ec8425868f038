import { describe, expect, it } from 'vitest';
import type { Client, Vente } from '../data/typesCommerciaux';
import { creerClient, filtrerClients, ventesAuNom } from './clients.rules';

const maintenant = new Date('2026-03-14T09:30:00.000Z');
const client = (champs: Partial<Client>): Client => ({
  id: 'c',
  code: 'CLI-0001',
  nom: 'Alpha',
  telephone: '',
  adresse: '',
  observations: '',
  createdAt: '2026-01-01T00:00:00.000Z',
  ...champs,
});
const saisie = (nom: string) => ({ nom, telephone: ' 90 00 00 00 ', adresse: ' Niamey ', observations: '  ' });

describe('creerClient', () => {
  it.each([
    { cas: 'the first client', clients: [], code: 'CLI-0001' },
    { cas: 'after CLI-0041', clients: [client({ code: 'CLI-0041', nom: 'Bêta' })], code: 'CLI-0042' },
    { cas: 'after CLI-9999', clients: [client({ code: 'CLI-9999', nom: 'Bêta' })], code: 'CLI-10000' },
    {
      cas: 'beside a code that is no number and an element that is no record',
      clients: [client({ code: 'CLI-ABCD', nom: 'Bêta' }), null as unknown as Client],
      code: 'CLI-0001',
    },
  ])('numbers $cas $code, trims the fields and puts it first', ({ clients, code }) => {
    const cree = creerClient(saisie('  Alpha '), clients, 'id-1', maintenant);
    expect(cree).toEqual({
      ok: true,
      value: {
        client: {
          id: 'id-1',
          code,
          nom: 'Alpha',
          telephone: '90 00 00 00',
          adresse: 'Niamey',
          observations: '',
          createdAt: '2026-03-14T09:30:00.000Z',
        },
        clients: [expect.objectContaining({ id: 'id-1' }), ...clients],
      },
    });
  });

  it.each([
    { nom: '   ', refus: 'Nom du client obligatoire' },
    { nom: 'COOPÉRATIVE ALPHA', refus: 'Ce nom de client existe déjà' },
    { nom: ' coopérative alpha ', refus: 'Ce nom de client existe déjà' },
    { nom: 'Cooperative Alpha', refus: undefined },
    { nom: 'Coopérative  Alpha', refus: undefined },
  ])('$nom beside "Coopérative Alpha": $refus', ({ nom, refus }) => {
    const cree = creerClient(saisie(nom), [client({ nom: 'Coopérative Alpha' })], 'id-1', maintenant);
    expect(cree.ok ? undefined : cree.error).toBe(refus);
  });
});

describe('the client register on screen', () => {
  const clients = [
    client({ id: 'a', code: 'CLI-0001', nom: 'Alpha', adresse: 'Niamey', observations: 'zinder' }),
    client({ id: 'b', code: 'CLI-0002', nom: 'Bêta', telephone: '96 11 22 33' }),
    'pas un client' as unknown as Client,
    client({ id: 'c', code: 'CLI-0003', nom: { texte: 'abîmé' } as unknown as string }),
  ];

  it.each([
    { recherche: '', ids: ['a', 'b', 'c'] },
    { recherche: '0001', ids: ['a'] },
    { recherche: 'NIAMEY', ids: ['a'] },
    { recherche: '96 11', ids: ['b'] },
    { recherche: 'BÊTA', ids: ['b'] },
    { recherche: 'zinder', ids: [] },
    { recherche: 'niamey ', ids: [] },
  ])('the search "$recherche" finds $ids', ({ recherche, ids }) => {
    expect(filtrerClients(clients, recherche).map((trouve) => trouve.id)).toEqual(ids);
  });

  it('counts the sales whose client text is the name, letter case aside', () => {
    const ventes = [
      { client: 'alpha' },
      { client: 'ALPHA' },
      { client: 'Alpha ' },
      { client: 'Bêta' },
      null,
      { client: 7 },
    ] as unknown as Vente[];
    expect(ventesAuNom(ventes, 'Alpha')).toBe(2);
    expect(ventesAuNom(ventes, 'bêta')).toBe(1);
    expect(ventesAuNom(ventes, { texte: 'abîmé' })).toBe(0);
  });
});
