// Every local-storage entry of the application: its key, the module that owns it and what it
// holds. Stored data depends on these keys: never change one. A register is written only by its
// owner, except where `partage` says who else writes it and how. A backup copies every entry of
// storage but the three of `backup`, whatever its key; a restore replaces them all at once.
import type {
  ArticleStock,
  ContourParcelle,
  CultureEnregistree,
  EntreeStockRecolte,
  Exploitation,
  JournalEntreeStock,
  MouvementStock,
  OperationFinanciere,
  Parcelle,
  Producteur,
  Recolte,
  Structure,
  Utilisateur,
} from './types';
import type { Client, Encaissement, JournalEncaissement, ParametresFiscaux, Vente } from './typesCommerciaux';
import type { CacheMeteo, VilleMeteo } from './typesMeteo';
import type {
  ControleQualite,
  Employe,
  Equipement,
  Livraison,
  LotTransformation,
  Maintenance,
  Presence,
  SessionFormation,
} from './typesOperations';

/** The folders of the modules that own registers. */
export type Proprietaire =
  'app' | 'settings' | 'users' | 'registers' | 'harvests' | 'sales' | 'operations' | 'analysis' | 'map' | 'backup';

interface Entree {
  cle: string;
  proprietaire: Proprietaire;
  /** Who else writes this entry, and the rule that keeps it whole. */
  partage?: string;
}

export const REGISTRES = {
  structure: { cle: 'tivoro-structure', proprietaire: 'settings' },
  utilisateurs: { cle: 'tivoro-utilisateurs-v1', proprietaire: 'users' },

  producteurs: { cle: 'tivoro-producteurs-v1', proprietaire: 'app' },
  exploitations: { cle: 'tivoro-exploitations-v1', proprietaire: 'app' },
  parcelles: { cle: 'tivoro-parcelles-v1', proprietaire: 'registers' },
  cultures: { cle: 'tivoro-cultures-v1', proprietaire: 'registers' },
  culturesAncien: { cle: 'tivoro.cultures', proprietaire: 'registers' },

  recoltes: { cle: 'tivoro-recoltes-v1', proprietaire: 'app' },
  entreesStock: { cle: 'tivoro-recoltes-entrees-stock-v1', proprietaire: 'harvests' },
  journalStock: { cle: 'tivoro-recoltes-journal-stock-v1', proprietaire: 'harvests' },
  stocks: {
    cle: 'tivoro-stocks-v1',
    proprietaire: 'app',
    partage: 'the stock-entry journal adds lots; a sale writes it with the movements and sales as one change',
  },
  mouvements: {
    cle: 'tivoro-stock-movements-v1',
    proprietaire: 'app',
    partage: 'the stock-entry journal adds movements; a sale writes it with the stocks and sales as one change',
  },

  finances: {
    cle: 'tivoro-finances-v1',
    proprietaire: 'app',
    partage: 'the payment journal adds the income entry of a payment, then the root view adopts the list it wrote',
  },
  clients: { cle: 'tivoro-commercialisation-clients-v1', proprietaire: 'sales' },
  ventes: { cle: 'tivoro-commercialisation-ventes-v1', proprietaire: 'sales' },
  encaissements: { cle: 'tivoro-commercialisation-encaissements-v1', proprietaire: 'sales' },
  journalEncaissement: { cle: 'tivoro-encaissement-journal-16f1', proprietaire: 'sales' },
  fiscalite: { cle: 'tivoro-commercialisation-fiscalite-v1', proprietaire: 'sales' },

  formations: { cle: 'tivoro-formations-v1', proprietaire: 'operations' },
  qualite: { cle: 'tivoro-qualite-v1', proprietaire: 'operations' },
  livraisons: { cle: 'tivoro-logistique-v1', proprietaire: 'operations' },
  lotsTransformation: { cle: 'tivoro-transformation-v1', proprietaire: 'operations' },
  employes: { cle: 'tivoro-rh-phase19-test-v1', proprietaire: 'operations' },
  presences: { cle: 'tivoro-rh-presences-phase19-test-v1', proprietaire: 'operations' },
  equipements: { cle: 'tivoro-equipements-phase18-v1', proprietaire: 'operations' },
  maintenances: { cle: 'tivoro-equipements-maintenance-phase18-v1', proprietaire: 'operations' },

  meteoVille: { cle: 'tivoro-meteo-ville-v1', proprietaire: 'analysis' },
  meteoCache: { cle: 'tivoro-meteo-cache-v1', proprietaire: 'analysis' },
  contours: { cle: 'tivoro-sig-parcel-contours-v1', proprietaire: 'map' },

  sauvegardeDerniere: { cle: 'tivoro-sauvegarde-derniere', proprietaire: 'backup' },
  sauvegardeDerniereAuto: { cle: 'tivoro-sauvegarde-derniere-auto', proprietaire: 'backup' },
  sauvegardeAutoActive: { cle: 'tivoro-sauvegarde-auto-active', proprietaire: 'backup' },
} as const satisfies Record<string, Entree>;

export type NomRegistre = keyof typeof REGISTRES;

/** What each entry holds once read: a list of records, or one object. */
export interface Contenus {
  structure: Structure;
  utilisateurs: Utilisateur[];
  producteurs: Producteur[];
  exploitations: Exploitation[];
  parcelles: Parcelle[];
  cultures: CultureEnregistree[];
  culturesAncien: CultureEnregistree[];
  recoltes: Recolte[];
  entreesStock: EntreeStockRecolte[];
  journalStock: JournalEntreeStock;
  stocks: ArticleStock[];
  mouvements: MouvementStock[];
  finances: OperationFinanciere[];
  clients: Client[];
  ventes: Vente[];
  encaissements: Encaissement[];
  journalEncaissement: JournalEncaissement;
  fiscalite: ParametresFiscaux;
  formations: SessionFormation[];
  qualite: ControleQualite[];
  livraisons: Livraison[];
  lotsTransformation: LotTransformation[];
  employes: Employe[];
  presences: Presence[];
  equipements: Equipement[];
  maintenances: Maintenance[];
  meteoVille: VilleMeteo;
  meteoCache: CacheMeteo;
  contours: ContourParcelle[];
  /** The creation time (ISO) of the last backup of any kind. */
  sauvegardeDerniere: string;
  /** The local day (YYYY-MM-DD) of the last automatic backup. */
  sauvegardeDerniereAuto: string;
  /** The automatic backup switch: off only when exactly "non". */
  sauvegardeAutoActive: string;
}

type Cles = { readonly [N in NomRegistre]: (typeof REGISTRES)[N]['cle'] };

/** The storage key of each entry, by name. */
export const CLES: Cles = Object.freeze(
  Object.fromEntries(Object.entries(REGISTRES).map(([nom, entree]) => [nom, entree.cle])) as Cles,
);

/** The entries that hold a list of records. */
export type NomListe = { [N in NomRegistre]: Contenus[N] extends readonly unknown[] ? N : never }[NomRegistre];

/** One record of the list entry `N`, as `Contenus` gives it. */
export type ElementDe<N extends NomListe> = Contenus[N] extends readonly (infer E)[] ? E : never;
