import { describe, expect, it } from 'vitest';
import { calculerDecision, sourcesDecision, type CleDecision } from './decision.rules';
import type { Source } from './sources';

function sources(lignes: Partial<Record<CleDecision, object[]>>, enErreur: CleDecision[] = []) {
  return Object.fromEntries(
    sourcesDecision.map(({ cle }) => [cle, { lignes: lignes[cle] ?? [], erreur: enErreur.includes(cle) }]),
  ) as Record<CleDecision, Source>;
}

describe('decision counters', () => {
  it('count nothing when nothing is stored', () => {
    expect(calculerDecision(sources({}))).toMatchObject({
      enregistrements: 0,
      avecDonnees: 0,
      enErreur: [],
      lotsUtilisables: 0,
      rendementMoyen: null,
    });
  });

  it('compare states exactly: only "Livrée" is a delivery made', () => {
    const livraisons = [
      { statut: 'Livrée' },
      { statut: 'livrée' },
      { statut: 'Livrée ' },
      { statut: 'Planifiée' },
      { statut: 'En cours' },
    ];
    const controles = [{ resultat: 'Non conforme' }, { resultat: 'À vérifier' }, { resultat: 'a verifier' }];
    expect(
      calculerDecision(sources({ 'tivoro-logistique-v1': livraisons, 'tivoro-qualite-v1': controles })),
    ).toMatchObject({
      livraisons: 5,
      livraisonsEffectuees: 1,
      livraisonsPlanifiees: 1,
      livraisonsEnCours: 1,
      controlesNonConformes: 1,
      controlesAVerifier: 1,
      enregistrements: 8,
      avecDonnees: 2,
    });
  });

  it('average the individual yields of the usable lots only', () => {
    const lots = [
      { quantiteEntree: '1 000,5', quantiteSortie: '500,25', unite: 'kg', statut: 'Terminée' },
      { quantiteEntree: 10, quantiteSortie: 10, unite: ' sacs ', statut: 'En cours' },
      { quantiteEntree: 0, quantiteSortie: 5, unite: 'kg' },
      { quantiteEntree: 10, quantiteSortie: 5, unite: '  ' },
      { quantiteEntree: 10, quantiteSortie: -1, unite: 'kg' },
      { quantiteEntree: '1.250,5', quantiteSortie: 5, unite: 'kg' },
    ];
    expect(calculerDecision(sources({ 'tivoro-transformation-v1': lots }))).toMatchObject({
      lots: 6,
      lotsTermines: 1,
      lotsEnCours: 1,
      lotsUtilisables: 2,
      rendementMoyen: 75,
    });
  });

  it('name the sources in error in list order and count them as empty', () => {
    const figures = calculerDecision(
      sources({ 'tivoro-producteurs-v1': [{}] }, ['tivoro-transformation-v1', 'tivoro-logistique-v1']),
    );
    expect(figures.enErreur).toEqual(['Logistique', 'Transformation']);
    expect(figures.avecDonnees).toBe(1);
  });
});
