import { afterEach, describe, expect, it } from 'vitest';
import { ecrireRegistre, ecrireRegistres, installerStockage, remplacerStockage, supprimerCle } from './storage';
import { installerStockageDeTest } from './stockageDeTest';

afterEach(() => installerStockage(null));

const conserverNotes = (cle: string) => cle.startsWith('note-');
const AVANT = {
  'tivoro-a': '[1]',
  'tivoro-b': '[2]',
  'note-garde': 'gardée',
};

describe('replacing the whole of storage', () => {
  it('removes every entry not kept, writes the new ones in order, and never touches kept keys', () => {
    const stockage = installerStockageDeTest(AVANT);
    const resultat = remplacerStockage(
      [
        ['tivoro-c', '[3]'],
        ['note-garde', 'écrasée'],
        ['tivoro-a', '[10]'],
      ],
      conserverNotes,
    );
    expect(resultat.ok).toBe(true);
    expect(stockage.instantane()).toEqual({ 'note-garde': 'gardée', 'tivoro-c': '[3]', 'tivoro-a': '[10]' });
    expect([...stockage.donnees.keys()]).toEqual(['note-garde', 'tivoro-c', 'tivoro-a']);
  });

  it.each([
    { cas: 'a new entry is refused', refusee: 'tivoro-z' },
    { cas: 'an old entry cannot be removed', refusee: 'tivoro-b' },
  ])('puts every previous entry back when $cas', ({ refusee }) => {
    const stockage = installerStockageDeTest(AVANT);
    stockage.refuser.add(refusee);
    const resultat = remplacerStockage(
      [
        ['tivoro-a', 'nouveau'],
        ['tivoro-y', 'nouveau'],
        ['tivoro-z', 'nouveau'],
      ],
      conserverNotes,
    );
    expect(resultat).toEqual({ ok: false, error: "Sauvegarde locale impossible. Vérifiez l'espace disponible." });
    expect(stockage.instantane()).toEqual(AVANT);
  });

  it('refuses before touching anything when a stored text cannot be read', () => {
    const stockage = installerStockageDeTest(AVANT);
    const lire = stockage.getItem;
    stockage.getItem = (cle) => {
      if (cle === 'tivoro-b') throw new DOMException('refus', 'SecurityError');
      return lire(cle);
    };
    expect(remplacerStockage([['tivoro-c', '[3]']], conserverNotes)).toEqual({
      ok: false,
      error: 'Lecture du stockage local impossible',
    });
    expect(stockage.instantane()).toEqual(AVANT);
  });

  it('refuses every later write until the page reloads, so the lists read before cannot come back', () => {
    const stockage = installerStockageDeTest(AVANT);
    expect(remplacerStockage([['tivoro-c', '[3]']], conserverNotes).ok).toBe(true);
    const refus = {
      ok: false,
      error:
        "Les données viennent d'être remplacées : le logiciel redémarre, cette modification n'a pas été enregistrée.",
    };
    expect(ecrireRegistre('tivoro-a', [1])).toEqual(refus);
    expect(ecrireRegistres([{ cle: 'tivoro-c', liste: [] }])).toEqual(refus);
    expect(supprimerCle('tivoro-c')).toEqual(refus);
    expect(stockage.instantane()).toEqual({ 'note-garde': 'gardée', 'tivoro-c': '[3]' });
  });
});
