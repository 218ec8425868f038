import { describe, expect, it } from 'vitest';
import type { Exploitation, Producteur } from './types';
import { nomExploitation, nomProducteur } from './noms';

const producteurs = [
  { id: 'p1', prenom: 'Issa', nom: 'Moussa' },
  { id: 'p2', prenom: 'Awa', nom: 'Sani' },
  { id: 'p3', nom: 'Sans prénom' },
] as unknown as Producteur[];

const exploitations = [
  { id: 'e1', nom: 'Ferme de Guidan' },
  { id: 'e2', nom: '' },
  { id: 'e3' },
] as unknown as Exploitation[];

describe('nomProducteur', () => {
  it.each([
    { id: 'p2', attendu: 'Awa Sani' },
    { id: 'p3', attendu: ' Sans prénom' },
    { id: '', attendu: 'Non rattachée' },
    { id: 'inconnu', attendu: 'Non rattachée' },
  ])('$id gives "$attendu"', ({ id, attendu }) => {
    expect(nomProducteur(producteurs, id)).toBe(attendu);
  });
});

describe('nomExploitation', () => {
  it.each([
    { id: 'e1', attendu: 'Ferme de Guidan' },
    { id: 'e2', attendu: '' },
    { id: 'e3', attendu: 'Non rattachée' },
    { id: '', attendu: 'Non rattachée' },
    { id: 'inconnu', attendu: 'Non rattachée' },
  ])('$id gives "$attendu"', ({ id, attendu }) => {
    expect(nomExploitation(exploitations, id)).toBe(attendu);
  });
});
