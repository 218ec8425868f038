// The printable invoice and receipt: complete, self-contained HTML pages built from the records in
// memory. Every value placed in a page is escaped first.
import { dateHeure, fcfa, jour } from '../data/affichage';
import type { Encaissement, Vente, VentilationFiscale } from '../data/typesCommerciaux';
import { enTexte, estEnregistrement } from '../data/vue';

/** Any value as text (a stored object as its JSON) that cannot alter the structure of the page. */
export function echapperHtml(valeur: unknown): string {
  return enTexte(valeur)
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#039;');
}

const marque = (nomStructure: string | undefined) => (nomStructure ? nomStructure : 'TIVORO Quorel');

const STYLE_FACTURE = `@page { size: A4 portrait; margin: 14mm 15mm; }
* { box-sizing: border-box; }
body { margin: 0; background: #fff; color: #173021; font-family: Arial, Helvetica, sans-serif; font-size: 12px; line-height: 1.45; }
.sheet { max-width: 190mm; margin: 0 auto; padding: 18px 20px; }
header { display: flex; justify-content: space-between; align-items: flex-start; gap: 24px; padding-bottom: 14px; border-bottom: 2px solid #087744; }
.brand { color: #087744; font-size: 21px; font-weight: bold; }
.sub { color: #5f6e65; margin-top: 4px; }
.document-title { text-align: right; }
.document-title h1 { margin: 0 0 4px; color: #087744; font-size: 22px; }
.document-title div { margin-top: 2px; }
.meta-grid { display: flex; gap: 14px; margin: 18px 0; }
.meta-card { flex: 1; border: 1px solid #d8e4dc; border-radius: 8px; padding: 10px 12px; }
.caption { display: block; color: #5f6e65; font-size: 10px; text-transform: uppercase; letter-spacing: 0.06em; margin-bottom: 4px; }
.client-name { font-size: 15px; font-weight: bold; }
table { width: 100%; table-layout: fixed; border-collapse: collapse; }
th:nth-child(1) { width: 39%; }
th:nth-child(2) { width: 16%; }
th:nth-child(3) { width: 23%; }
th:nth-child(4) { width: 22%; }
th { background: #e8f3ec; text-align: left; }
th, td { padding: 9px 8px; border-bottom: 1px solid #d8e4dc; overflow-wrap: anywhere; word-break: break-word; }
.number { text-align: right; }
.amounts { width: 58%; margin: 16px 0 0 auto; }
.amount-row { display: flex; justify-content: space-between; gap: 12px; padding: 6px 8px; }
.note { color: #6b776f; font-size: 10px; padding: 6px 8px; }
.grand-total { display: flex; justify-content: space-between; align-items: center; gap: 12px; margin-top: 8px; padding: 10px 8px; background: #e8f3ec; border-top: 2px solid #087744; font-size: 15px; font-weight: bold; }
.grand-total strong { font-size: 17px; }
.extra { margin-top: 18px; }
.extra p { margin: 4px 0; }
footer { margin-top: 22px; padding-top: 8px; border-top: 1px solid #d8e4dc; color: #6b776f; font-size: 9px; }
@media print {
  .sheet { max-width: none; margin: 0; padding: 0; }
  header, .meta-grid, table, .amounts, .extra, footer { break-inside: avoid; page-break-inside: avoid; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}`;

const STYLE_RECU = `@page { size: A4; margin: 18mm; }
body { font-family: Arial, sans-serif; font-size: 13px; color: #173021; max-width: 680px; margin: 35px auto; }
h1 { color: #087744; }
header { border-bottom: 2px solid #087744; padding-bottom: 15px; }
table { width: 100%; border-collapse: collapse; margin: 24px 0; }
td { padding: 10px; border-bottom: 1px solid #ddd; }
.total { font-size: 23px; font-weight: bold; color: #087744; }
footer { font-size: 10px; color: #666; margin-top: 30px; }`;

/**
 * A sale's stored breakdown as the invoice reads it: one that is not a record prints as no
 * breakdown, and only the records of its tax list are taxes.
 */
function ventilationLue(vente: Vente): VentilationFiscale | undefined {
  const fiscal: unknown = vente.fiscal;
  if (!estEnregistrement(fiscal)) return undefined;
  const taxes = Array.isArray(fiscal.taxes) ? fiscal.taxes.filter(estEnregistrement) : [];
  return { ...(fiscal as unknown as VentilationFiscale), taxes: taxes as unknown as VentilationFiscale['taxes'] };
}

/** The invoice of a sale; a sale recorded before tax breakdowns existed prints as a historical one. */
export function factureHtml(vente: Vente, kind: string, nomStructure: string | undefined): string {
  const e = echapperHtml;
  const fiscal = ventilationLue(vente);
  const lignesMontants = fiscal
    ? [
        `<div class="amount-row"><span>Montant hors taxes</span><strong>${e(fcfa(fiscal.ht))}</strong></div>`,
        ...(fiscal.taxes.length === 0
          ? ['<p class="note">Aucune taxe appliquée à cette vente.</p>']
          : fiscal.taxes.map(
              (taxe) =>
                `<div class="amount-row"><span>${e(taxe.nom)} (${e(taxe.taux)} %)</span><strong>${e(fcfa(taxe.montant))}</strong></div>`,
            )),
      ]
    : ['<p class="note">Vente historique : aucune ventilation fiscale enregistrée. Montant d’origine conservé.</p>'];
  const extra = [`<p><strong>Mode de paiement déclaré :</strong> ${e(vente.paiement)}</p>`];
  if (fiscal) {
    extra.push(`<p><strong>Pays :</strong> ${e(fiscal.pays)}</p>`);
    if (enTexte(fiscal.identifiantFiscal) !== '') {
      extra.push(
        `<p><strong>Identifiant fiscal déclaré lors de la vente :</strong> ${e(fiscal.identifiantFiscal)}</p>`,
      );
    }
  }
  return `<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1">
<title>${e(kind)} ${e(vente.code)}</title>
<style>
${STYLE_FACTURE}
</style>
</head>
<body>
<main class="sheet">
<header>
<div><div class="brand">${e(marque(nomStructure))}</div><div class="sub">Document commercial établi hors connexion</div></div>
<div class="document-title"><h1>${e(kind.toLocaleUpperCase('fr'))}</h1><strong>${e(vente.code)}</strong><div>${e(jour(vente.createdAt))}</div></div>
</header>
<section class="meta-grid">
<div class="meta-card"><span class="caption">Client</span><div class="client-name">${e(vente.client)}</div></div>
<div class="meta-card"><span class="caption">Référence et date</span><strong>${e(vente.code)}</strong><div>${e(dateHeure(vente.createdAt))}</div></div>
</section>
<table>
<thead><tr><th>Produit</th><th>Quantité</th><th class="number">Prix unitaire</th><th class="number">${fiscal ? 'Montant HT' : 'Montant HT / initial'}</th></tr></thead>
<tbody><tr><td>${e(vente.produit)}</td><td>${e(vente.quantite)} ${e(vente.unite)}</td><td class="number">${e(fcfa(vente.prixUnitaire))}</td><td class="number">${e(fcfa(fiscal ? fiscal.ht : vente.total))}</td></tr></tbody>
</table>
<section class="amounts">
${lignesMontants.join('\n')}
<div class="grand-total"><span>${fiscal ? 'TOTAL TTC' : 'TOTAL HISTORIQUE'}</span><strong>${e(fcfa(vente.total))}</strong></div>
</section>
<section class="extra">
${extra.join('\n')}
</section>
<footer>Document établi à partir de la vente ${e(vente.code)}. Il ne constitue pas une preuve d'encaissement et ne crée aucune écriture dans Finances. Document commercial non certifié SECeF/DGI. Les taxes déclarées doivent être vérifiées selon la réglementation applicable. Ne remplace pas une facture fiscale certifiée.</footer>
</main>
</body>
</html>
`;
}

/** The receipt of one payment, with the balance left once it and the earlier ones are counted. */
export function recuHtml(
  paiement: Encaissement,
  vente: Vente,
  solde: number,
  nomStructure: string | undefined,
): string {
  const e = echapperHtml;
  const lignes: [string, string, string?][] = [
    ['Facture liée', vente.code],
    ['Client', vente.client],
    ['Date du versement', paiement.date],
    ['Mode', paiement.mode],
    ['Montant encaissé', fcfa(paiement.montant), 'total'],
    ['Total de la facture', fcfa(vente.total)],
    ['Solde après ce versement', fcfa(solde)],
  ];
  return `<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>${e(paiement.code)}</title>
<style>
${STYLE_RECU}
</style>
</head>
<body>
<header><strong>${e(marque(nomStructure))}</strong><h1>REÇU D’ENCAISSEMENT</h1><div>${e(paiement.code)}</div></header>
<table>
<tbody>
${lignes
  .map(
    ([libelle, valeur, classe]) =>
      `<tr><td>${libelle}</td><td${classe ? ` class="${classe}"` : ''}>${e(valeur)}</td></tr>`,
  )
  .join('\n')}
</tbody>
</table>
<footer>Reçu du versement ${e(paiement.code)}, et non de la totalité de la facture sauf si son solde est nul. Document commercial non certifié SECeF/DGI.</footer>
</body>
</html>
`;
}
