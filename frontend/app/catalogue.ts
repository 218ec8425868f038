// The application's modules, in sidebar order. The only place that names them.

export interface Module {
  id: string;
  label: string;
  description: string;
  route: string;
  icon: string;
}

function module(id: string, label: string, description: string, icon: string): Readonly<Module> {
  return Object.freeze({ id, label, description, route: id === 'dashboard' ? '/' : `/${id}`, icon });
}

export const catalogueModules: readonly Readonly<Module>[] = Object.freeze([
  module('dashboard', 'Tableau de bord', "Vue générale de l'activité", '\u2302'),
  module('producteurs', 'Producteurs', 'Registre des producteurs', '\u{1F468}\u{1F3FE}\u200D\u{1F33E}'),
  module('exploitations', 'Exploitations', 'Structures et exploitations', '\u{1F3E1}'),
  module('parcelles', 'Parcelles', 'Parcelles et coordonnées', '\u{1F4CD}'),
  module('carte', 'Carte SIG', 'Localisation cartographique', '\u{1F5FA}\uFE0F'),
  module('cultures', 'Cultures', 'Cultures et campagnes', '\u{1F331}'),
  module('recoltes', 'Récoltes', 'Production et rendements', '\u{1F33E}'),
  module('stocks', 'Stocks', 'Stocks et entrepôts', '\u{1F4E6}'),
  module('commercialisation', 'Commercialisation', 'Ventes et facturation', '\u{1F6D2}'),
  module('finances', 'Finances', 'Trésorerie et dépenses', '\u{1F4B0}'),
  module('rapports', 'Rapports', 'Rapports et exports PDF', '\u{1F4C4}'),
  module('intrants', 'Intrants', 'Intrants et fournisseurs', '\u{1F9EA}'),
  module('equipements', 'Équipements', 'Mécanisation et maintenance', '\u{1F69C}'),
  module('ressources-humaines', 'Ressources humaines', 'Employés, présences et paie', '\u{1F465}'),
  module('logistique', 'Logistique', 'Transport et livraisons', '\u{1F69A}'),
  module('formations', 'Formations', 'Formations agricoles', '\u{1F393}'),
  module('qualite-tracabilite', 'Qualité', 'Qualité et traçabilité', '\u2713'),
  module('meteo-alertes', 'Météo', 'Météo et alertes', '\u2600\uFE0F'),
  module('transformation', 'Transformation', 'Valorisation des produits', '\u{1F3ED}'),
  module('decision', 'Business Intelligence', 'Analyse décisionnelle', '\u{1F4CA}'),
  module('conseiller-intelligent', 'Conseiller Intelligent', 'Conseils calculés à partir des données', '\u2728'),
  module('previsions', 'Prévisions', 'Scénarios et simulations', '\u{1F4C8}'),
  module('national', 'Tableau national', 'Pilotage consolidé', '\u{1F1F3}\u{1F1EA}'),
  module('utilisateurs', 'Utilisateurs', 'Utilisateurs et permissions', '\u{1F510}'),
  module('parametres', 'Paramètres', 'Configuration de la plateforme', '\u2699\uFE0F'),
]);

const parId = new Map(catalogueModules.map((entree) => [entree.id, entree]));

export function moduleParId(id: string): Readonly<Module> | undefined {
  return parId.get(id);
}

export const estModuleConnu = (id: string): boolean => parId.has(id);
