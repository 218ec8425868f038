// The national dashboard's figures: the local registers counted and summed by Niger's regions,
// with names of places and crops matched without accents, case or apostrophes.
import { champ, texte } from '../data/champs';
import { formatNombre, nombreSouple } from '../data/nombres';

export const regionsNiger = {
  code: 'NE',
  nom: 'Niger',
  regions: [
    { id: 'NE-1', nom: 'Agadez' },
    { id: 'NE-2', nom: 'Diffa' },
    { id: 'NE-3', nom: 'Dosso' },
    { id: 'NE-4', nom: 'Maradi' },
    { id: 'NE-8', nom: 'Niamey' },
    { id: 'NE-5', nom: 'Tahoua' },
    { id: 'NE-6', nom: 'Tillabéri' },
    { id: 'NE-7', nom: 'Zinder' },
  ],
} as const;

export const filieresNational = [
  { id: 'agriculture', icon: '🌾', label: 'Agriculture', subtitle: 'Cultures et récoltes' },
  { id: 'elevage', icon: '🐄', label: 'Élevage', subtitle: 'Cheptel et productions' },
  { id: 'pisciculture', icon: '🐟', label: 'Pisciculture', subtitle: 'Bassins et élevages' },
  { id: 'maraichage', icon: '🥬', label: 'Fruits & légumes', subtitle: 'Maraîchage et vergers' },
  { id: 'transformation', icon: '🏭', label: 'Transformation', subtitle: 'Unités et lots' },
] as const;

export type IdFiliere = (typeof filieresNational)[number]['id'];

const nom = (valeur: unknown) => texte(valeur, { rogne: true });
export const formatNational = (valeur: number) => formatNombre(valeur, { decimales: 2 });
const positif = (valeur: unknown) => Math.max(0, nombreSouple(valeur) ?? 0);

const clesConnues = new Map<string, string>();

/** The comparison key of a name: Tillabéri, TILLABERI and tillaberi share one; Birni N'Konni gives "birni n konni". */
export function cleNom(valeur: unknown): string {
  const texteNom = nom(valeur);
  let cle = clesConnues.get(texteNom);
  if (cle === undefined) {
    cle = texteNom
      .normalize('NFD')
      .replace(/[\u0300-\u036f]/g, '')
      .replace(/['’]/g, ' ')
      .replace(/\s+/g, ' ')
      .toLowerCase();
    // Registers repeat a few hundred names thousands of times; the cache stays that small.
    if (clesConnues.size > 20_000) clesConnues.clear();
    clesConnues.set(texteNom, cle);
  }
  return cle;
}

export function memeNom(a: unknown, b: unknown): boolean {
  return cleNom(a) === cleNom(b);
}

const collation = new Intl.Collator('fr');

/** The first form met of each name, names without a key dropped, in French order. */
export function listeUnique(noms: readonly string[]): string[] {
  const premiers = new Map<string, string>();
  for (const candidat of noms) {
    const cle = cleNom(candidat);
    if (cle !== '' && !premiers.has(cle)) premiers.set(cle, candidat);
  }
  return [...premiers.values()].sort(collation.compare);
}

export function libelleUnite(unite: unknown): string {
  const cle = cleNom(unite);
  if (cle === 't' || cle === 'tonne' || cle === 'tonnes') return 'tonnes';
  if (cle === 'sac' || cle === 'sacs') return 'sacs';
  if (cle === 'kg') return 'kg';
  return nom(unite) || 'unité non renseignée';
}

export interface Filtres {
  region: string;
  departement: string;
  commune: string;
  culture: string;
}

export const filtresVides: Filtres = { region: '', departement: '', commune: '', culture: '' };

export interface RegistresNational {
  producteurs: readonly object[];
  exploitations: readonly object[];
  recoltes: readonly object[];
  stocks: readonly object[];
  lots: readonly object[];
}

/** A record's place as written and as compared. */
interface Lieu {
  region: string;
  departement: string;
  commune: string;
  cles: { region: string; departement: string; commune: string };
}

function lieuDe(enregistrement: object): Lieu {
  const region = nom(champ(enregistrement, 'region'));
  const departement = nom(champ(enregistrement, 'departement'));
  const commune = nom(champ(enregistrement, 'commune'));
  return {
    region,
    departement,
    commune,
    cles: { region: cleNom(region), departement: cleNom(departement), commune: cleNom(commune) },
  };
}

interface RecoltePreparee {
  lieu: Lieu;
  cleCulture: string;
  groupe: string;
  quantite: number;
}

interface StockPrepare {
  cleProduit: string;
  produit: string;
  quantite: number;
  seuil: number;
  unite: string;
}

export interface LigneRegion {
  nom: string;
  producteurs: number;
  exploitations: number;
  recoltes: number;
}

/** The registers read once, with every key computed: a filter change then only compares keys. */
export interface DonneesNational {
  producteurs: Lieu[];
  exploitations: (Lieu & { superficie: number })[];
  recoltes: RecoltePreparee[];
  stocks: StockPrepare[];
  cultures: string[];
  regions: LigneRegion[];
  nombreLots: number;
}

function indexParId(enregistrements: readonly object[]): Map<string, object> {
  const index = new Map<string, object>();
  for (const enregistrement of enregistrements) {
    const id = nom(champ(enregistrement, 'id'));
    if (!index.has(id)) index.set(id, enregistrement);
  }
  return index;
}

interface Index {
  exploitations: Map<string, object>;
  producteurs: Map<string, object>;
}

function ancrer(recolte: object, index: Index): object {
  return (
    index.exploitations.get(nom(champ(recolte, 'exploitationId'))) ??
    index.producteurs.get(nom(champ(recolte, 'producteurId'))) ??
    {}
  );
}

/** The record whose place a harvest takes: its farm, else its producer, else an empty record. */
export function ancrageTerritorial(recolte: object, exploitations: readonly object[], producteurs: readonly object[]) {
  return ancrer(recolte, { exploitations: indexParId(exploitations), producteurs: indexParId(producteurs) });
}

export function preparerNational(registres: RegistresNational): DonneesNational {
  const index = { exploitations: indexParId(registres.exploitations), producteurs: indexParId(registres.producteurs) };
  const producteurs = registres.producteurs.map(lieuDe);
  const exploitations = registres.exploitations.map((e) => ({
    ...lieuDe(e),
    superficie: positif(champ(e, 'superficie')),
  }));
  // Thousands of harvests share a few farms: each place is read once.
  const lieux = new Map<object, Lieu>();
  const lieuAncre = (ancrage: object) => {
    let lieu = lieux.get(ancrage);
    if (!lieu) lieux.set(ancrage, (lieu = lieuDe(ancrage)));
    return lieu;
  };
  const recoltes = registres.recoltes.map((r): RecoltePreparee => {
    const culture = nom(champ(r, 'culture'));
    return {
      lieu: lieuAncre(ancrer(r, index)),
      cleCulture: cleNom(culture),
      groupe: `${culture || 'Culture non renseignée'} · ${libelleUnite(champ(r, 'unite'))}`,
      quantite: positif(champ(r, 'quantite')),
    };
  });
  const stocks = registres.stocks.map((s): StockPrepare => ({
    cleProduit: cleNom(champ(s, 'produit')),
    produit: nom(champ(s, 'produit')) || 'Produit non renseigné',
    quantite: nombreSouple(champ(s, 'quantite')) ?? 0,
    seuil: nombreSouple(champ(s, 'seuilAlerte')) ?? 0,
    unite: libelleUnite(champ(s, 'unite')),
  }));
  const compter = (lieux: readonly Lieu[], cle: string) => lieux.filter((l) => l.cles.region === cle).length;
  const regions = regionsNiger.regions.map(({ nom: region }) => {
    const cle = cleNom(region);
    return {
      nom: region,
      producteurs: compter(producteurs, cle),
      exploitations: compter(exploitations, cle),
      recoltes: compter(
        recoltes.map((r) => r.lieu),
        cle,
      ),
    };
  });
  return {
    producteurs,
    exploitations,
    recoltes,
    stocks,
    cultures: listeUnique(registres.recoltes.map((r) => nom(champ(r, 'culture')))),
    regions,
    nombreLots: registres.lots.length,
  };
}

function clesFiltres(filtres: Filtres) {
  return {
    region: cleNom(filtres.region),
    departement: cleNom(filtres.departement),
    commune: cleNom(filtres.commune),
    culture: cleNom(filtres.culture),
  };
}

function dansLieu(lieu: Lieu, filtres: Filtres, cles: ReturnType<typeof clesFiltres>): boolean {
  return (
    (filtres.region === '' || lieu.cles.region === cles.region) &&
    (filtres.departement === '' || lieu.cles.departement === cles.departement) &&
    (filtres.commune === '' || lieu.cles.commune === cles.commune)
  );
}

/** True when every territorial filter that is set names the record's place of that level. */
export function dansTerritoire(enregistrement: object, filtres: Filtres): boolean {
  return dansLieu(lieuDe(enregistrement), filtres, clesFiltres(filtres));
}

/** The departements and communes offered under the chosen region and departement. */
export function optionsTerritoire(donnees: DonneesNational, filtres: Filtres) {
  const cles = clesFiltres(filtres);
  const dansRegion = (lieu: Lieu) => filtres.region === '' || lieu.cles.region === cles.region;
  const departements = listeUnique(donnees.exploitations.filter(dansRegion).map((e) => e.departement));
  // Producers carry no departement: their communes show under the departement of a farm that
  // stands in the same region and commune.
  const lieuxDuDepartement = new Set(
    donnees.exploitations
      .filter((e) => e.cles.departement === cles.departement)
      .map((e) => `${e.cles.region}\u0000${e.cles.commune}`),
  );
  const dansDepartement = (lieu: Lieu) =>
    filtres.departement === '' ||
    lieu.cles.departement === cles.departement ||
    (lieu.departement === '' && lieuxDuDepartement.has(`${lieu.cles.region}\u0000${lieu.cles.commune}`));
  const communes = listeUnique(
    [...donnees.exploitations, ...donnees.producteurs]
      .filter((lieu) => dansRegion(lieu) && dansDepartement(lieu))
      .map((lieu) => lieu.commune),
  );
  return { departements, communes };
}

export interface AlerteStock {
  produit: string;
  quantite: number;
  seuil: number;
  unite: string;
}

export interface VueAgriculture {
  producteurs: number;
  exploitations: number;
  superficie: number;
  recoltes: number;
  /** Null while a territorial filter is set: stock articles carry no place. */
  alertes: AlerteStock[] | null;
  lignesStock: number;
  groupes: { libelle: string; volume: number }[];
}

export function calculerAgriculture(donnees: DonneesNational, filtres: Filtres): VueAgriculture {
  const cles = clesFiltres(filtres);
  const exploitations = donnees.exploitations.filter((e) => dansLieu(e, filtres, cles));
  const recoltes = donnees.recoltes.filter(
    (r) => (filtres.culture === '' || r.cleCulture === cles.culture) && dansLieu(r.lieu, filtres, cles),
  );
  const volumes = new Map<string, number>();
  for (const r of recoltes) volumes.set(r.groupe, (volumes.get(r.groupe) ?? 0) + r.quantite);
  // Sorting is stable: equal volumes keep the order of their first harvest.
  const groupes = [...volumes]
    .map(([libelle, volume]) => ({ libelle, volume }))
    .sort((a, b) => b.volume - a.volume)
    .slice(0, 12);
  const territorial = filtres.region !== '' || filtres.departement !== '' || filtres.commune !== '';
  const lignes = donnees.stocks.filter((s) => filtres.culture === '' || s.cleProduit === cles.culture);
  return {
    producteurs: donnees.producteurs.filter((p) => dansLieu(p, filtres, cles)).length,
    exploitations: exploitations.length,
    superficie: exploitations.reduce((somme, e) => somme + e.superficie, 0),
    recoltes: recoltes.length,
    alertes: territorial
      ? null
      : lignes
          .filter((s) => s.seuil > 0 && s.quantite <= s.seuil)
          .map(({ produit, quantite, seuil, unite }) => ({ produit, quantite, seuil, unite })),
    lignesStock: lignes.length,
    groupes,
  };
}
