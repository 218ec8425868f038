// The decision counters: records per register and a few operational figures. States are compared
// exactly as stored, so case, accents and blanks count.
import { champ } from '../data/champs';
import { lotsUtilisables, rendementMoyen } from './rendement.rules';
import type { Source } from './sources';

export const sourcesDecision = [
  { titre: 'Producteurs', cle: 'tivoro-producteurs-v1', categorie: 'Production' },
  { titre: 'Exploitations', cle: 'tivoro-exploitations-v1', categorie: 'Production' },
  { titre: 'Parcelles', cle: 'tivoro-parcelles-v1', categorie: 'Production' },
  { titre: 'Cultures', cle: 'tivoro-cultures-v1', categorie: 'Production' },
  { titre: 'Récoltes', cle: 'tivoro-recoltes-v1', categorie: 'Production' },
  { titre: 'Stocks', cle: 'tivoro-stocks-v1', categorie: 'Production' },
  { titre: 'Équipements', cle: 'tivoro-equipements-phase18-v1', categorie: 'Organisation' },
  { titre: 'Ressources humaines', cle: 'tivoro-rh-phase19-test-v1', categorie: 'Organisation' },
  { titre: 'Formations', cle: 'tivoro-formations-v1', categorie: 'Organisation' },
  { titre: 'Qualité', cle: 'tivoro-qualite-v1', categorie: 'Opérations' },
  { titre: 'Logistique', cle: 'tivoro-logistique-v1', categorie: 'Opérations' },
  { titre: 'Transformation', cle: 'tivoro-transformation-v1', categorie: 'Opérations' },
] as const;

export type CleDecision = (typeof sourcesDecision)[number]['cle'];
export const domainesDecision = ['Toutes', 'Production', 'Opérations', 'Organisation'] as const;

const compter = (lignes: readonly object[], champNom: string, valeur: string) =>
  lignes.filter((ligne) => champ(ligne, champNom) === valeur).length;

export function calculerDecision(sources: Readonly<Record<CleDecision, Source>>) {
  const livraisons = sources['tivoro-logistique-v1'].lignes;
  const lots = sources['tivoro-transformation-v1'].lignes;
  const controles = sources['tivoro-qualite-v1'].lignes;
  const utilisables = lotsUtilisables(lots);
  const lignes = sourcesDecision.map((source) => ({ ...source, ...sources[source.cle] }));
  return {
    lignes,
    enregistrements: lignes.reduce((somme, ligne) => somme + ligne.lignes.length, 0),
    avecDonnees: lignes.filter((ligne) => ligne.lignes.length > 0).length,
    enErreur: lignes.filter((ligne) => ligne.erreur).map((ligne) => ligne.titre),
    livraisons: livraisons.length,
    livraisonsEffectuees: compter(livraisons, 'statut', 'Livrée'),
    livraisonsPlanifiees: compter(livraisons, 'statut', 'Planifiée'),
    livraisonsEnCours: compter(livraisons, 'statut', 'En cours'),
    lots: lots.length,
    lotsTermines: compter(lots, 'statut', 'Terminée'),
    lotsEnCours: compter(lots, 'statut', 'En cours'),
    controlesNonConformes: compter(controles, 'resultat', 'Non conforme'),
    controlesAVerifier: compter(controles, 'resultat', 'À vérifier'),
    lotsUtilisables: utilisables.length,
    rendementMoyen: rendementMoyen(utilisables),
  };
}
