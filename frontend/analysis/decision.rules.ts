// The decision counters: records per register and a few operational figures. States are compared
// exactly as stored, so case, accents and blanks count.
import { champ } from '../data/champs';
import { CLES } from '../data/registres';
import { lotsUtilisables, rendementMoyen } from './rendement.rules';
import type { Source } from './sources';

export const sourcesDecision = [
  { titre: 'Producteurs', cle: CLES.producteurs, categorie: 'Production' },
  { titre: 'Exploitations', cle: CLES.exploitations, categorie: 'Production' },
  { titre: 'Parcelles', cle: CLES.parcelles, categorie: 'Production' },
  { titre: 'Cultures', cle: CLES.cultures, categorie: 'Production' },
  { titre: 'Récoltes', cle: CLES.recoltes, categorie: 'Production' },
  { titre: 'Stocks', cle: CLES.stocks, categorie: 'Production' },
  { titre: 'Équipements', cle: CLES.equipements, categorie: 'Organisation' },
  { titre: 'Ressources humaines', cle: CLES.employes, categorie: 'Organisation' },
  { titre: 'Formations', cle: CLES.formations, categorie: 'Organisation' },
  { titre: 'Qualité', cle: CLES.qualite, categorie: 'Opérations' },
  { titre: 'Logistique', cle: CLES.livraisons, categorie: 'Opérations' },
  { titre: 'Transformation', cle: CLES.lotsTransformation, categorie: 'Opérations' },
] as const;

export type CleDecision = (typeof sourcesDecision)[number]['cle'];
export const domainesDecision = ['Toutes', 'Production', 'Opérations', 'Organisation'] as const;

const compter = (lignes: readonly object[], champNom: string, valeur: string) =>
  lignes.filter((ligne) => champ(ligne, champNom) === valeur).length;

export function calculerDecision(sources: Readonly<Record<CleDecision, Source>>) {
  const livraisons = sources[CLES.livraisons].lignes;
  const lots = sources[CLES.lotsTransformation].lignes;
  const controles = sources[CLES.qualite].lignes;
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
