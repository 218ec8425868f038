import { describe, expect, it } from 'vitest';
import { calculerConseils } from './conseiller.rules';

const ids = (controles: object[], livraisons: object[], lots: object[]) =>
  calculerConseils(controles, livraisons, lots).map((c) => c.id);

describe('advisor rules', () => {
  it('give only "vide" when nothing is stored', () => {
    expect(calculerConseils([], [], [])).toEqual([
      {
        id: 'vide',
        priorite: 'Information',
        domaine: 'Données',
        titre: 'Aucune donnée opérationnelle à analyser',
        explication:
          'Les sources Qualité, Logistique et Transformation ne contiennent aucun enregistrement exploitable.',
        recommandation:
          'Enregistrer des contrôles, livraisons ou lots dans les modules concernés, puis actualiser les conseils.',
      },
    ]);
  });

  it('sort by priority and keep the rule order within one priority', () => {
    const conseils = calculerConseils(
      [{ resultat: 'Non conforme' }, { resultat: 'Non conforme' }],
      [{ statut: 'En cours' }],
      [{ statut: 'En cours', quantiteEntree: '100', quantiteSortie: '80', unite: 'kg' }],
    );
    expect(conseils.map((c) => [c.id, c.priorite])).toEqual([
      ['qualite-nc', 'Urgent'],
      ['trans-cours', 'Attention'],
      ['log-cours', 'Information'],
      ['trans-rendement', 'Information'],
    ]);
    expect(conseils[0].titre).toBe('2 contrôle(s) non conforme(s)');
    expect(conseils[3].titre).toBe('Rendement moyen observé : 80 %');
  });

  it.each([
    { resultat: ' Non conforme ', id: 'qualite-nc' },
    { resultat: 'NON CONFORME', id: 'qualite-nc' },
    { resultat: 'À VÉRIFIER', id: 'qualite-verif' },
    { resultat: 'a verifier', id: 'qualite-verif' },
    { resultat: 'a vérifier', id: 'suivi' },
  ])('read the result "$resultat" as $id', ({ resultat, id }) => {
    expect(ids([{ resultat }], [], [])).toEqual([id]);
  });

  it.each([
    { statut: 'Planifiée', id: 'log-plan' },
    { statut: 'planifiee', id: 'suivi' },
    { statut: ' EN COURS', id: 'log-cours' },
  ])('read the delivery status "$statut" as $id', ({ statut, id }) => {
    expect(ids([], [{ statut }], [])).toEqual([id]);
  });

  it('give only "suivi" for states that trigger nothing', () => {
    expect(
      ids(
        [{ resultat: 'Conforme' }],
        [{ statut: 'Livrée' }],
        [{ statut: 'Terminée', quantiteEntree: '', unite: 'kg' }],
      ),
    ).toEqual(['suivi']);
  });

  it('flag a usable lot whose output exceeds its input, and count its yield', () => {
    const conseils = calculerConseils(
      [],
      [],
      [
        { quantiteEntree: 100, quantiteSortie: 120, unite: 'kg' },
        { quantiteEntree: 100, quantiteSortie: 50, unite: 'kg' },
      ],
    );
    expect(conseils.map((c) => [c.id, c.titre])).toEqual([
      ['trans-coherence', '1 lot(s) à contrôler'],
      ['trans-rendement', 'Rendement moyen observé : 85 %'],
    ]);
  });
});
