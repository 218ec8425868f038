// The shared figures derived from the registers in memory, again whenever a register or the campaign
// year changes; never stored.
import { enNombre, formatNombre } from './nombres';
import type { ArticleStock, Exploitation, OperationFinanciere, Producteur, Recolte } from './types';
import { texte } from './champs';

export interface Indicateurs {
  producteursActifs: number;
  nombreFemmes: number;
  nombreJeunes: number;
  nombreRegions: number;
  exploitationsActives: number;
  superficieTotale: number;
  exploitationsRattachees: number;
  quantiteRecoltee: number;
  valeurEstimee: number;
  anneeCampagne: number;
  anneePrecedente: number;
  quantiteCampagne: number;
  quantiteCampagnePrecedente: number;
  evolutionProduction: number | null;
  nombreCultures: number;
  stockTotalKg: number;
  quantiteSacs: number;
  quantiteUnites: number;
  stockAutresUnites: string;
  nombreProduits: number;
  alertesStock: number;
  totalRecettes: number;
  totalDepenses: number;
  soldeTresorerie: number;
}

export interface SourcesIndicateurs {
  producteurs: readonly Producteur[];
  exploitations: readonly Exploitation[];
  recoltes: readonly Recolte[];
  articlesStock: readonly ArticleStock[];
  operationsFinancieres: readonly OperationFinanciere[];
}

export function calculerIndicateurs(sources: SourcesIndicateurs, maintenant: Date): Indicateurs {
  let producteursActifs = 0;
  let nombreFemmes = 0;
  let nombreJeunes = 0;
  const regions = new Set<string>();
  for (const p of sources.producteurs) {
    if (p.statut === 'Actif') producteursActifs += 1;
    if (p.sexe === 'Femme') nombreFemmes += 1;
    if (p.categorieAge === 'Jeune') nombreJeunes += 1;
    const region = texte(p.region).trim();
    if (region !== '') regions.add(region);
  }

  let exploitationsActives = 0;
  let superficieTotale = 0;
  let exploitationsRattachees = 0;
  for (const e of sources.exploitations) {
    if (e.statut === 'Active') exploitationsActives += 1;
    superficieTotale += enNombre(e.superficie);
    if (e.producteurId != null && e.producteurId !== '') exploitationsRattachees += 1;
  }

  const anneeCampagne = maintenant.getFullYear();
  const anneePrecedente = anneeCampagne - 1;
  const prefixeCampagne = String(anneeCampagne);
  const prefixePrecedente = String(anneePrecedente);
  let quantiteRecoltee = 0;
  let valeurEstimee = 0;
  let quantiteCampagne = 0;
  let quantiteCampagnePrecedente = 0;
  const cultures = new Set<string>();
  for (const r of sources.recoltes) {
    const quantite = enNombre(r.quantite);
    quantiteRecoltee += quantite;
    valeurEstimee += quantite * enNombre(r.prixVente);
    const date = texte(r.dateRecolte);
    if (date.startsWith(prefixeCampagne)) quantiteCampagne += quantite;
    else if (date.startsWith(prefixePrecedente)) quantiteCampagnePrecedente += quantite;
    const culture = texte(r.culture);
    if (culture !== '') cultures.add(culture);
  }
  const evolutionProduction =
    quantiteCampagnePrecedente > 0 ? evolutionEntre(quantiteCampagne, quantiteCampagnePrecedente) : null;

  let stockTotalKg = 0;
  let quantiteSacs = 0;
  let quantiteUnites = 0;
  let alertesStock = 0;
  const produits = new Set<string>();
  for (const a of sources.articlesStock) {
    const quantite = Number(a.quantite);
    const finie = Number.isFinite(quantite);
    if (finie && a.unite === 'kg') stockTotalKg += quantite;
    else if (finie && a.unite === 'tonnes') stockTotalKg += quantite * 1000;
    if (a.unite === 'sacs') quantiteSacs += enNombre(a.quantite);
    if (a.unite === 'unités') quantiteUnites += enNombre(a.quantite);
    const seuil = enNombre(a.seuilAlerte);
    if (seuil > 0 && !Number.isNaN(quantite) && quantite <= seuil) alertesStock += 1;
    const produit = texte(a.produit);
    if (produit !== '') produits.add(produit);
  }
  const autres: string[] = [];
  if (quantiteSacs !== 0) autres.push(`${formatNombre(quantiteSacs)} sacs`);
  if (quantiteUnites !== 0) autres.push(`${formatNombre(quantiteUnites)} unités`);

  let totalRecettes = 0;
  let totalDepenses = 0;
  for (const o of sources.operationsFinancieres) {
    if (o.type === 'Recette') totalRecettes += enNombre(o.montant);
    else if (o.type === 'Dépense') totalDepenses += enNombre(o.montant);
  }

  return {
    producteursActifs,
    nombreFemmes,
    nombreJeunes,
    nombreRegions: regions.size,
    exploitationsActives,
    superficieTotale,
    exploitationsRattachees,
    quantiteRecoltee,
    valeurEstimee,
    anneeCampagne,
    anneePrecedente,
    quantiteCampagne,
    quantiteCampagnePrecedente,
    evolutionProduction,
    nombreCultures: cultures.size,
    stockTotalKg,
    quantiteSacs,
    quantiteUnites,
    stockAutresUnites: autres.join(' · '),
    nombreProduits: produits.size,
    alertesStock,
    totalRecettes,
    totalDepenses,
    soldeTresorerie: totalRecettes - totalDepenses,
  };
}

/** Two campaign totals that the cards show alike are equal: the binary noise of a sum of decimals
 *  (0.1 + 0.2 against 0.3) must not read as a fall. */
function evolutionEntre(cette: number, precedente: number): number {
  if (formatNombre(cette) === formatNombre(precedente)) return 0;
  return ((cette - precedente) / precedente) * 100;
}

/** "Évolution production": one decimal, a point, and "+" before a change that is not negative;
 *  a change that rounds to zero is "+0.0 %", never "-0.0 %". */
export function formatEvolution(evolution: number | null): string {
  if (evolution === null) return '—';
  const arrondi = evolution.toFixed(1);
  return Number(arrondi) === 0 ? '+0.0 %' : `${evolution > 0 ? '+' : ''}${arrondi} %`;
}

/** Share of women among producers, rounded halves up, or "aucune donnée" without producers. The
 *  counts are integers: an exact half (29 of 200) is exact here, whereas 29 / 200 × 100 is 14.4999…
 *  in binary and would round down. */
export function detailFemmes(nombreFemmes: number, nombreProducteurs: number): string {
  if (nombreProducteurs === 0) return 'aucune donnée';
  const pourcentage = Math.floor((200 * nombreFemmes + nombreProducteurs) / (2 * nombreProducteurs));
  return `${pourcentage} % des producteurs`;
}
