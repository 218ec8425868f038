import { describe, expect, it } from 'vitest';
import { structureDepuisTexte, structureParDefaut } from './structure.rules';

const vide = { nom: '', type: '', region: '', commune: '', responsable: '' };
const defaut = { nom: 'Coopérative pilote', type: 'Coopérative', region: '', commune: '', responsable: '' };

// The reads of the stored key, its texts and its refusals are tested with the store; these are the
// shapes at the edge between "absent" and "a record".
describe('structureDepuisTexte', () => {
  it.each([
    { cas: 'an empty object is a record, not the default', texte: '{}', attendu: vide },
    { cas: 'blanks only are not JSON', texte: '   ', attendu: defaut },
    { cas: 'a boolean', texte: 'true', attendu: defaut },
    { cas: 'fields holding a list or an object', texte: '{"nom":["A"],"type":{"t":"ONG"}}', attendu: vide },
    { cas: 'a name of blanks is kept as typed', texte: '{"nom":"  "}', attendu: { ...vide, nom: '  ' } },
  ])('$cas', ({ texte, attendu }) => {
    expect(structureDepuisTexte(texte)).toEqual(attendu);
  });

  it('never hands out the shared default itself', () => {
    expect(Object.isFrozen(structureParDefaut)).toBe(true);
    for (const texte of [null, '', 'null']) {
      const lue = structureDepuisTexte(texte);
      expect(lue).not.toBe(structureParDefaut);
      expect(Object.isFrozen(lue)).toBe(false);
    }
  });
});
