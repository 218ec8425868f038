// The advisor's nine rules over the quality checks, deliveries and processing lots. States are
// compared trimmed and lower-cased, accents kept.
import { champ, texte } from '../data/champs';
import { formatNombre } from '../data/nombres';
import { lotsUtilisables, rendementMoyen } from './rendement.rules';

export const priorites = ['Urgent', 'Attention', 'Information'] as const;
export type Priorite = (typeof priorites)[number];

export interface Conseil {
  id: string;
  priorite: Priorite;
  domaine: 'Qualité' | 'Logistique' | 'Transformation' | 'Données' | 'Suivi';
  titre: string;
  explication: string;
  recommandation: string;
}

export const couleursPriorite: Record<Priorite, { fond: string; bordure: string; texte: string }> = {
  Urgent: { fond: '#fff0ee', bordure: '#e9a39b', texte: '#9d2d24' },
  Attention: { fond: '#fff8e9', bordure: '#e7c27e', texte: '#805310' },
  Information: { fond: '#eff7f2', bordure: '#a6d1b5', texte: '#23653e' },
};

const etat = (ligne: object, champNom: string) => texte(champ(ligne, champNom), { rogne: true }).toLowerCase();
const compter = (lignes: readonly object[], champNom: string, valeurs: readonly string[]) =>
  lignes.filter((ligne) => valeurs.includes(etat(ligne, champNom))).length;

export function calculerConseils(
  controles: readonly object[],
  livraisons: readonly object[],
  lots: readonly object[],
): Conseil[] {
  const conseils: Conseil[] = [];
  const siCompte = (n: number, conseil: (n: number) => Conseil) => {
    if (n > 0) conseils.push(conseil(n));
  };

  siCompte(compter(controles, 'resultat', ['non conforme']), (n) => ({
    id: 'qualite-nc',
    priorite: 'Urgent',
    domaine: 'Qualité',
    titre: `${n} contrôle(s) non conforme(s)`,
    explication: `Le champ « résultat » indique « Non conforme » pour ${n} contrôle(s).`,
    recommandation:
      'Vérifier les contrôles concernés, documenter les actions correctives et appliquer les procédures qualité en vigueur.',
  }));
  siCompte(compter(controles, 'resultat', ['à vérifier', 'a verifier']), (n) => ({
    id: 'qualite-verif',
    priorite: 'Attention',
    domaine: 'Qualité',
    titre: `${n} contrôle(s) à vérifier`,
    explication: `${n} contrôle(s) présentent le résultat « À vérifier ».`,
    recommandation:
      'Examiner les contrôles en attente et compléter leur évaluation avant toute décision de conformité.',
  }));
  siCompte(compter(livraisons, 'statut', ['planifiée']), (n) => ({
    id: 'log-plan',
    priorite: 'Attention',
    domaine: 'Logistique',
    titre: `${n} livraison(s) planifiée(s)`,
    explication: `${n} livraison(s) portent le statut « Planifiée ».`,
    recommandation:
      'Confirmer les dates, les quantités, les destinataires et les moyens de transport avant expédition.',
  }));
  siCompte(compter(livraisons, 'statut', ['en cours']), (n) => ({
    id: 'log-cours',
    priorite: 'Information',
    domaine: 'Logistique',
    titre: `${n} livraison(s) en cours`,
    explication: `${n} livraison(s) portent le statut « En cours ».`,
    recommandation: 'Suivre leur réception et enregistrer le statut final dès confirmation.',
  }));
  siCompte(compter(lots, 'statut', ['en cours']), (n) => ({
    id: 'trans-cours',
    priorite: 'Attention',
    domaine: 'Transformation',
    titre: `${n} lot(s) en cours`,
    explication: `${n} lot(s) de transformation ne sont pas encore terminés.`,
    recommandation: 'Vérifier les étapes de production, la traçabilité et les quantités avant clôture des lots.',
  }));
  const utilisables = lotsUtilisables(lots);
  siCompte(utilisables.filter((lot) => lot.sortie > lot.entree).length, (n) => ({
    id: 'trans-coherence',
    priorite: 'Attention',
    domaine: 'Transformation',
    titre: `${n} lot(s) à contrôler`,
    explication: `La quantité de sortie dépasse la quantité d'entrée pour ${n} lot(s), à unité déclarée identique.`,
    recommandation:
      "Vérifier les unités, les quantités saisies et les éventuels apports complémentaires. Ce signal n'établit pas à lui seul une erreur.",
  }));
  const rendement = rendementMoyen(utilisables);
  if (rendement !== null) {
    conseils.push({
      id: 'trans-rendement',
      priorite: 'Information',
      domaine: 'Transformation',
      titre: `Rendement moyen observé : ${formatNombre(rendement, { decimales: 1 })} %`,
      explication: `Calcul basé sur ${utilisables.length} lot(s) disposant de quantités d'entrée et de sortie exploitables et d'une unité renseignée.`,
      recommandation:
        "Comparer les rendements entre lots de même produit et même procédé. Aucun seuil de performance agronomique n'est supposé.",
    });
  }
  if (controles.length + livraisons.length + lots.length === 0) {
    conseils.push({
      id: 'vide',
      priorite: 'Information',
      domaine: 'Données',
      titre: 'Aucune donnée opérationnelle à analyser',
      explication: 'Les sources Qualité, Logistique et Transformation ne contiennent aucun enregistrement exploitable.',
      recommandation:
        'Enregistrer des contrôles, livraisons ou lots dans les modules concernés, puis actualiser les conseils.',
    });
  }
  if (conseils.length === 0) {
    conseils.push({
      id: 'suivi',
      priorite: 'Information',
      domaine: 'Suivi',
      titre: 'Aucune alerte détectée par les règles actuelles',
      explication:
        'Les statuts et résultats reconnus ne déclenchent aucune alerte pour les données actuellement présentes.',
      recommandation:
        "Poursuivre le suivi régulier des opérations. L'absence d'alerte ne garantit pas l'absence de risque.",
    });
  }
  // Array sorting is stable: recommendations of one priority keep the order of their rules.
  return conseils.sort((a, b) => priorites.indexOf(a.priorite) - priorites.indexOf(b.priorite));
}
