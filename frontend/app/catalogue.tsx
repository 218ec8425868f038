// The application's modules, in sidebar order, each with how its screen is drawn. The only place
// that names them.
import type { ReactNode } from 'react';
import { EcranConseillerIntelligent } from '../analysis/EcranConseillerIntelligent';
import { EcranDecision } from '../analysis/EcranDecision';
import { EcranMeteoAlertes } from '../analysis/EcranMeteoAlertes';
import { EcranPrevisions } from '../analysis/EcranPrevisions';
import { EcranTableauNational } from '../analysis/EcranTableauNational';
import { PanneauSauvegardes } from '../backup/PanneauSauvegardes';
import { TableauDeBord } from '../dashboard/TableauDeBord';
import type { RacineComplete } from '../kit/racine';
import { EcranCarteSig } from '../map/EcranCarteSig';
import { EcranEquipements } from '../operations/EcranEquipements';
import { EcranFormations } from '../operations/EcranFormations';
import { EcranLogistique } from '../operations/EcranLogistique';
import { EcranQualiteTracabilite } from '../operations/EcranQualiteTracabilite';
import { EcranRessourcesHumaines } from '../operations/EcranRessourcesHumaines';
import { EcranTransformation } from '../operations/EcranTransformation';
import { EcranCultures } from '../registers/EcranCultures';
import { EcranParcelles } from '../registers/EcranParcelles';
import { EcranRapports } from '../reports/EcranRapports';
import { EcranParametres, styleTitreParametres } from '../settings/EcranParametres';
import { PanneauMiseAJour } from '../update/PanneauMiseAJour';
import { EcranUtilisateurs } from '../users/EcranUtilisateurs';
import type { EcransRacine } from './ecransRacine';
import { sauvegarderAvantMiseAJour } from './miseAJour';

/** What a screen is drawn from: the root view's state, and the screens that are parts of it. */
export interface EtatRacine {
  racine: RacineComplete;
  ecrans: EcransRacine;
}

export interface Module {
  id: string;
  label: string;
  description: string;
  route: string;
  icon: string;
  /**
   * Draws the module's screen. A self-contained screen takes nothing from the root view and reads
   * its registers when it mounts; a screen that is part of the root view draws from its state.
   */
  ecran(etat: EtatRacine): ReactNode;
}

function module(
  id: string,
  label: string,
  description: string,
  icon: string,
  ecran: Module['ecran'],
): Readonly<Module> {
  return Object.freeze({ id, label, description, route: id === 'dashboard' ? '/' : `/${id}`, icon, ecran });
}

function tableauDeBord({ racine, ecrans }: EtatRacine): ReactNode {
  return (
    <TableauDeBord
      producteurs={racine.producteurs}
      nombreExploitations={racine.exploitations.length}
      indicateurs={racine.indicateurs}
      setModuleActif={racine.setModuleActif}
      ouvrirNouvelleExploitation={ecrans.exploitations.ouvrirNouvelleExploitation}
      ouvrirNouveauProducteur={ecrans.producteurs.ouvrirNouveauProducteur}
      ouvrirModificationProducteur={ecrans.producteurs.ouvrirModificationProducteur}
      ouvrirStructure={racine.ouvrirStructure}
    />
  );
}

function parametres({ racine }: EtatRacine): ReactNode {
  return (
    <EcranParametres
      structure={racine.structure}
      onEditStructure={racine.ouvrirStructure}
      protection={<PanneauSauvegardes titre={styleTitreParametres} />}
      miseAJour={<PanneauMiseAJour sauvegarder={sauvegarderAvantMiseAJour} />}
    />
  );
}

export const catalogueModules: readonly Readonly<Module>[] = Object.freeze([
  module('dashboard', 'Tableau de bord', "Vue générale de l'activité", '\u2302', tableauDeBord),
  module('producteurs', 'Producteurs', 'Registre des producteurs', '\u{1F468}\u{1F3FE}\u200D\u{1F33E}', ({ ecrans }) =>
    ecrans.producteurs.ecran(),
  ),
  module('exploitations', 'Exploitations', 'Structures et exploitations', '\u{1F3E1}', ({ ecrans }) =>
    ecrans.exploitations.ecran(),
  ),
  module('parcelles', 'Parcelles', 'Parcelles et coordonnées', '\u{1F4CD}', ({ racine }) => (
    <EcranParcelles exploitations={racine.exploitations} />
  )),
  module('carte', 'Carte SIG', 'Localisation cartographique', '\u{1F5FA}\uFE0F', () => <EcranCarteSig />),
  module('cultures', 'Cultures', 'Cultures et campagnes', '\u{1F331}', () => <EcranCultures />),
  module('recoltes', 'Récoltes', 'Production et rendements', '\u{1F33E}', ({ ecrans }) => ecrans.recoltes.ecran()),
  module('stocks', 'Stocks', 'Stocks et entrepôts', '\u{1F4E6}', ({ ecrans }) => ecrans.stocks.ecran()),
  module('commercialisation', 'Commercialisation', 'Ventes et facturation', '\u{1F6D2}', ({ ecrans }) =>
    ecrans.commercialisation.ecran(),
  ),
  module('finances', 'Finances', 'Trésorerie et dépenses', '\u{1F4B0}', ({ ecrans }) => ecrans.finances.ecran()),
  module('rapports', 'Rapports', 'Rapports et exports PDF', '\u{1F4C4}', ({ racine }) => <EcranRapports {...racine} />),
  module('intrants', 'Intrants', 'Intrants et fournisseurs', '\u{1F9EA}', ({ ecrans }) =>
    ecrans.stocks.ecranIntrants(),
  ),
  module('equipements', 'Équipements', 'Mécanisation et maintenance', '\u{1F69C}', () => <EcranEquipements />),
  module('ressources-humaines', 'Ressources humaines', 'Employés, présences et paie', '\u{1F465}', () => (
    <EcranRessourcesHumaines />
  )),
  module('logistique', 'Logistique', 'Transport et livraisons', '\u{1F69A}', () => <EcranLogistique />),
  module('formations', 'Formations', 'Formations agricoles', '\u{1F393}', () => <EcranFormations />),
  module('qualite-tracabilite', 'Qualité', 'Qualité et traçabilité', '\u2713', () => <EcranQualiteTracabilite />),
  module('meteo-alertes', 'Météo', 'Météo et alertes', '\u2600\uFE0F', () => <EcranMeteoAlertes />),
  module('transformation', 'Transformation', 'Valorisation des produits', '\u{1F3ED}', () => <EcranTransformation />),
  module('decision', 'Business Intelligence', 'Analyse décisionnelle', '\u{1F4CA}', () => <EcranDecision />),
  module('conseiller-intelligent', 'Conseiller Intelligent', 'Conseils calculés à partir des données', '\u2728', () => (
    <EcranConseillerIntelligent />
  )),
  module('previsions', 'Prévisions', 'Scénarios et simulations', '\u{1F4C8}', () => <EcranPrevisions />),
  module('national', 'Tableau national', 'Pilotage consolidé', '\u{1F1F3}\u{1F1EA}', () => <EcranTableauNational />),
  module('utilisateurs', 'Utilisateurs', 'Utilisateurs et permissions', '\u{1F510}', () => <EcranUtilisateurs />),
  module('parametres', 'Paramètres', 'Configuration de la plateforme', '\u2699\uFE0F', parametres),
]);

const parId = new Map(catalogueModules.map((entree) => [entree.id, entree]));

export function moduleParId(id: string): Readonly<Module> | undefined {
  return parId.get(id);
}

export const estModuleConnu = (id: string): boolean => parId.has(id);
