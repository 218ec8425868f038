import { describe, expect, it } from 'vitest';
import {
  compteursParc,
  couleurEtat,
  equipementsFiltres,
  nomEquipement,
  nouvelEquipement,
  nouvelleMaintenance,
} from './equipements.rules';

const parc = [
  { code: 'EQP-0001', nom: 'Tracteur', categorie: 'Mécanisation', etat: 'Disponible', affectation: 'Kollo' },
  { code: 'EQP-0002', nom: 'Pompe', categorie: 'Irrigation', etat: 'En panne', affectation: '' },
  { code: 7, nom: 'Semoir', etat: 'Hors service' },
];

describe('equipementsFiltres', () => {
  it.each([
    { recherche: '', filtre: 'Tous', attendu: ['EQP-0001', 'EQP-0002', 7] },
    { recherche: 'EQP-0001 Tracteur', filtre: 'Tous', attendu: ['EQP-0001'] },
    { recherche: 'tracteur mécanisation kollo', filtre: 'Tous', attendu: ['EQP-0001'] },
    { recherche: 'pompe  ', filtre: 'Tous', attendu: [] },
    { recherche: '7 semoir', filtre: 'Tous', attendu: [7] },
    { recherche: '', filtre: 'En panne', attendu: ['EQP-0002'] },
    { recherche: 'tracteur', filtre: 'En panne', attendu: [] },
  ])('"$recherche" in $filtre', ({ recherche, filtre, attendu }) => {
    expect(equipementsFiltres(parc, recherche, filtre).map((e) => e.code)).toEqual(attendu);
  });
});

it.each([
  { etat: 'Disponible', attendu: 'vert' },
  { etat: 'En service', attendu: 'bleu' },
  { etat: 'En panne', attendu: 'rouge' },
  { etat: 'Hors service', attendu: 'gris' },
  { etat: undefined, attendu: 'gris' },
])('couleurEtat($etat) is $attendu', ({ etat, attendu }) => {
  expect(couleurEtat(etat)).toBe(attendu);
});

it('compteursParc: out of service counts only in the total; planned and running work is not finished', () => {
  const maintenances = [{ statut: 'Prévue' }, { statut: 'En cours' }, { statut: 'Terminée' }, {}];
  expect(compteursParc(parc, maintenances)).toEqual({
    total: 3,
    disponibles: 1,
    enService: 0,
    enPanne: 1,
    maintenancesOuvertes: 3,
  });
});

it('new records take the next codes over the lists, fields in their stored order', () => {
  const equipement = nouvelEquipement(
    { nom: ' Tracteur ', categorie: ' Méca ', etat: 'En service', affectation: ' ' },
    [{ code: 'EQP-0001' }, { code: 'EQP-0005' }],
  );
  expect(JSON.stringify(equipement)).toBe(
    '{"code":"EQP-0006","nom":"Tracteur","categorie":"Méca","etat":"En service","affectation":""}',
  );
  const maintenance = nouvelleMaintenance(
    { equipementCode: '7', date: '2026-06-01', description: ' Vidange ', statut: 'Prévue' },
    7,
    [],
  );
  expect(JSON.stringify(maintenance)).toBe(
    '{"code":"MNT-0001","equipementCode":7,"date":"2026-06-01","description":"Vidange","statut":"Prévue"}',
  );
});

it.each([
  { code: 'EQP-0002', attendu: 'Pompe' },
  { code: 7, attendu: 'Semoir' },
  { code: 'EQP-0404', attendu: 'EQP-0404' },
])('nomEquipement($code) is $attendu', ({ code, attendu }) => {
  expect(nomEquipement(parc, code)).toBe(attendu);
});
