// The producer the tests start from: Issa Moussa of Kollo, fields in the order the producers
// screen writes them; `champs` replaces or adds fields.
import type { Producteur } from './types';

export function producteurDeTest(champs: Partial<Producteur> = {}): Producteur {
  return {
    nom: 'Moussa',
    prenom: 'Issa',
    sexe: 'Homme',
    categorieAge: '',
    telephone: '',
    region: 'Tillabéri',
    commune: 'Kollo',
    village: '',
    production: 'Céréales',
    statut: 'Actif',
    id: 'p1',
    code: 'PRO-0001',
    createdAt: '2026-01-01T00:00:00.000Z',
    ...champs,
  };
}
