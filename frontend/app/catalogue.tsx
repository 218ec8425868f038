// The application's modules, in sidebar order, each with how its screen is drawn. The only place
// that names them.
import type { ComponentType, ReactNode } from 'react';
import { TableauDeBord } from '../dashboard/TableauDeBord';
import type { RacineComplete } from '../kit/racine';
import type { Structure } from '../data/types';
import { aLaDemande } from './aLaDemande';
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
  /** For a screen that is a script of its own: fetches it, so that it opens at once. */
  precharger?(): Promise<void>;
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

/**
 * A separate screen, loaded on demand: a script of its own that the first dashboard does not wait
 * for. `props` gives what it takes from the root view; a self-contained screen takes nothing.
 */
function separe<P extends object>(
  id: string,
  label: string,
  description: string,
  icon: string,
  charger: () => Promise<ComponentType<P>>,
  // A self-contained screen's props are empty: nothing is given that it does not take.
  props: (etat: EtatRacine) => P = () => ({}) as P,
): Readonly<Module> {
  const { Ecran, precharger } = aLaDemande(label, charger);
  return Object.freeze({ ...module(id, label, description, icon, (etat) => <Ecran {...props(etat)} />), precharger });
}

// The settings screen with its backup and update panels, the three loaded together.
async function chargerParametres() {
  const [{ EcranParametres, styleTitreParametres }, { PanneauSauvegardes }, { PanneauMiseAJour }] = await Promise.all([
    import('../settings/EcranParametres'),
    import('../backup/PanneauSauvegardes'),
    import('../update/PanneauMiseAJour'),
  ]);
  return function Parametres(props: { structure: Structure; onEditStructure(): void }) {
    return (
      <EcranParametres
        {...props}
        protection={<PanneauSauvegardes titre={styleTitreParametres} />}
        miseAJour={<PanneauMiseAJour sauvegarder={sauvegarderAvantMiseAJour} />}
      />
    );
  };
}

export const catalogueModules: readonly Readonly<Module>[] = Object.freeze([
  module('dashboard', 'Tableau de bord', "Vue générale de l'activité", '\u2302', tableauDeBord),
  module('producteurs', 'Producteurs', 'Registre des producteurs', '\u{1F468}\u{1F3FE}\u200D\u{1F33E}', ({ ecrans }) =>
    ecrans.producteurs.ecran(),
  ),
  module('exploitations', 'Exploitations', 'Structures et exploitations', '\u{1F3E1}', ({ ecrans }) =>
    ecrans.exploitations.ecran(),
  ),
  separe(
    'parcelles',
    'Parcelles',
    'Parcelles et coordonnées',
    '\u{1F4CD}',
    async () => (await import('../registers/EcranParcelles')).EcranParcelles,
    ({ racine }) => ({ exploitations: racine.exploitations }),
  ),
  separe(
    'carte',
    'Carte SIG',
    'Localisation cartographique',
    '\u{1F5FA}\uFE0F',
    async () => (await import('../map/EcranCarteSig')).EcranCarteSig,
  ),
  separe(
    'cultures',
    'Cultures',
    'Cultures et campagnes',
    '\u{1F331}',
    async () => (await import('../registers/EcranCultures')).EcranCultures,
  ),
  module('recoltes', 'Récoltes', 'Production et rendements', '\u{1F33E}', ({ ecrans }) => ecrans.recoltes.ecran()),
  module('stocks', 'Stocks', 'Stocks et entrepôts', '\u{1F4E6}', ({ ecrans }) => ecrans.stocks.ecran()),
  module('commercialisation', 'Commercialisation', 'Ventes et facturation', '\u{1F6D2}', ({ ecrans }) =>
    ecrans.commercialisation.ecran(),
  ),
  module('finances', 'Finances', 'Trésorerie et dépenses', '\u{1F4B0}', ({ ecrans }) => ecrans.finances.ecran()),
  separe(
    'rapports',
    'Rapports',
    'Rapports et exports PDF',
    '\u{1F4C4}',
    async () => (await import('../reports/EcranRapports')).EcranRapports,
    ({ racine }) => racine,
  ),
  module('intrants', 'Intrants', 'Intrants et fournisseurs', '\u{1F9EA}', ({ ecrans }) =>
    ecrans.stocks.ecranIntrants(),
  ),
  separe(
    'equipements',
    'Équipements',
    'Mécanisation et maintenance',
    '\u{1F69C}',
    async () => (await import('../operations/EcranEquipements')).EcranEquipements,
  ),
  separe(
    'ressources-humaines',
    'Ressources humaines',
    'Employés, présences et paie',
    '\u{1F465}',
    async () => (await import('../operations/EcranRessourcesHumaines')).EcranRessourcesHumaines,
  ),
  separe(
    'logistique',
    'Logistique',
    'Transport et livraisons',
    '\u{1F69A}',
    async () => (await import('../operations/EcranLogistique')).EcranLogistique,
  ),
  separe(
    'formations',
    'Formations',
    'Formations agricoles',
    '\u{1F393}',
    async () => (await import('../operations/EcranFormations')).EcranFormations,
  ),
  separe(
    'qualite-tracabilite',
    'Qualité',
    'Qualité et traçabilité',
    '\u2713',
    async () => (await import('../operations/EcranQualiteTracabilite')).EcranQualiteTracabilite,
  ),
  separe(
    'meteo-alertes',
    'Météo',
    'Météo et alertes',
    '\u2600\uFE0F',
    async () => (await import('../analysis/EcranMeteoAlertes')).EcranMeteoAlertes,
  ),
  separe(
    'transformation',
    'Transformation',
    'Valorisation des produits',
    '\u{1F3ED}',
    async () => (await import('../operations/EcranTransformation')).EcranTransformation,
  ),
  separe(
    'decision',
    'Business Intelligence',
    'Analyse décisionnelle',
    '\u{1F4CA}',
    async () => (await import('../analysis/EcranDecision')).EcranDecision,
  ),
  separe(
    'conseiller-intelligent',
    'Conseiller Intelligent',
    'Conseils calculés à partir des données',
    '\u2728',
    async () => (await import('../analysis/EcranConseillerIntelligent')).EcranConseillerIntelligent,
  ),
  separe(
    'previsions',
    'Prévisions',
    'Scénarios et simulations',
    '\u{1F4C8}',
    async () => (await import('../analysis/EcranPrevisions')).EcranPrevisions,
  ),
  separe(
    'national',
    'Tableau national',
    'Pilotage consolidé',
    '\u{1F1F3}\u{1F1EA}',
    async () => (await import('../analysis/EcranTableauNational')).EcranTableauNational,
  ),
  separe(
    'utilisateurs',
    'Utilisateurs',
    'Utilisateurs et permissions',
    '\u{1F510}',
    async () => (await import('../users/EcranUtilisateurs')).EcranUtilisateurs,
  ),
  separe(
    'parametres',
    'Paramètres',
    'Configuration de la plateforme',
    '\u2699\uFE0F',
    chargerParametres,
    ({ racine }) => ({ structure: racine.structure, onEditStructure: racine.ouvrirStructure }),
  ),
]);

/** Fetches every separate screen's script, one after the other, so that each opens at once. */
export async function prechargerEcrans(): Promise<void> {
  for (const entree of catalogueModules) await entree.precharger?.();
}

const parId = new Map(catalogueModules.map((entree) => [entree.id, entree]));

export function moduleParId(id: string): Readonly<Module> | undefined {
  return parId.get(id);
}

export const estModuleConnu = (id: string): boolean => parId.has(id);
