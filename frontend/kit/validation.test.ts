import { expect, it } from 'vitest';
import { failure, success } from '../data/resultat';
import { verifierNombre, type ContraintesNombre } from './validation';

const SUPERFICIE: ContraintesNombre = { min: 0, step: 0.01 };
const FCFA: ContraintesNombre = { min: 0, step: 1 };

it.each<{ texte: string; contraintes: ContraintesNombre; refus: string | null }>([
  { texte: '2,5', contraintes: SUPERFICIE, refus: null },
  { texte: ' 1 000,25 ', contraintes: SUPERFICIE, refus: null },
  { texte: '0,3', contraintes: SUPERFICIE, refus: null },
  { texte: '2.5', contraintes: SUPERFICIE, refus: null },
  { texte: '', contraintes: { min: 1 }, refus: null },
  { texte: '2,505', contraintes: SUPERFICIE, refus: 'Saisissez au plus 2 décimales.' },
  { texte: '0,05', contraintes: { min: 0, step: 0.1 }, refus: 'Saisissez au plus 1 décimale.' },
  { texte: '-1', contraintes: SUPERFICIE, refus: 'La valeur doit être supérieure ou égale à 0.' },
  { texte: '0', contraintes: { min: 0.0001, step: 'any' }, refus: 'La valeur doit être supérieure ou égale à 0,0001.' },
  { texte: '12,5', contraintes: FCFA, refus: 'Saisissez un nombre entier.' },
  { texte: '1,5', contraintes: { min: 1, step: 1 }, refus: 'Saisissez un nombre entier.' },
  { texte: '7', contraintes: { min: 0, step: 5 }, refus: 'Saisissez un multiple de 5.' },
  {
    texte: '25001',
    contraintes: { min: 1, step: 1, max: 25000 },
    refus: 'La valeur doit être inférieure ou égale à 25\u202f000.',
  },
  { texte: '2,5,1', contraintes: SUPERFICIE, refus: 'Saisissez un nombre, par exemple 2,5.' },
  { texte: 'deux', contraintes: {}, refus: 'Saisissez un nombre, par exemple 2,5.' },
])('"$texte" within $contraintes: $refus', ({ texte, contraintes, refus }) => {
  expect(verifierNombre(texte, contraintes)).toEqual(refus === null ? success(undefined) : failure(refus));
});
