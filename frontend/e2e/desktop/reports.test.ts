// The reports screen in the real window: every export clicked as a user would, the files it leaves
// in $HOME/Downloads, and what they hold, read with the PDF tools of poppler-utils. The page's
// alerts are recorded from before the first click; the opener is a stand-in.
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { DesktopApp, runProcess, temporaryHome, type TemporaryHome } from './harness';
import { setOpenerExitCode, standInOpener } from './opener';

const BOM = Buffer.from([0xef, 0xbb, 0xbf]);
const CARTES = ['Rapport général', 'Producteurs', 'Exploitations', 'Récoltes', 'Stocks', 'Finances'];
const RACINES = [
  'rapport-general-tivoro',
  'producteurs-tivoro',
  'exploitations-tivoro',
  'recoltes-tivoro',
  'stocks-tivoro',
  'finances-tivoro',
];

let app: DesktopApp | undefined;
let home: TemporaryHome | undefined;
afterEach(async () => {
  await app?.close();
  await home?.remove();
  app = undefined;
  home = undefined;
});

/** The window on `registres`, opened on the reports screen, its alerts recorded. */
async function ouvrirRapports(
  registres: Record<string, unknown>,
): Promise<{ fenetre: DesktopApp; home: TemporaryHome; telechargements: string }> {
  home = temporaryHome();
  const telechargements = join(home.path, 'Downloads');
  mkdirSync(telechargements);
  const fenetre = await DesktopApp.startWith(registres, { home, env: standInOpener(home) });
  app = fenetre;
  await fenetre.openModule('Rapports');
  await fenetre.waitFor("return document.querySelector('.reportCard') !== null;");
  await fenetre.execute('window.__alertes = []; window.alert = (texte) => window.__alertes.push(String(texte));');
  return { fenetre, home, telechargements };
}

/** Clicks the PDF or CSV button of a card, then waits for its alert (the n-th of the page). */
async function exporter(fenetre: DesktopApp, carte: string, format: 'PDF' | 'CSV', n: number): Promise<string> {
  await fenetre.execute(
    `const carte = [...document.querySelectorAll('.reportCard')].find((c) => c.querySelector('h3').textContent === arguments[0]);
     [...carte.querySelectorAll('button')].find((b) => b.textContent === arguments[1]).click();`,
    carte,
    format,
  );
  return fenetre.waitFor<string>(`return window.__alertes.length >= ${n} && window.__alertes[${n - 1}];`, 60_000);
}

/** The one file of Downloads named after `racine` with the given extension. */
function fichier(dossier: string, racine: string, extension: string): string {
  const noms = readdirSync(dossier).filter((nom) => nom.startsWith(`${racine}-`) && nom.endsWith(extension));
  expect(noms).toHaveLength(1);
  return join(dossier, noms[0]);
}

async function outil(programme: string, ...args: string[]): Promise<string> {
  const resultat = await runProcess(programme, args, {});
  expect(resultat.code, resultat.stderr).toBe(0);
  return resultat.stdout;
}

const pages = async (pdf: string) => Number(/^Pages:\s+(\d+)$/m.exec(await outil('pdfinfo', pdf))?.[1]);
const textePage = (pdf: string, page: number) => outil('pdftotext', '-f', `${page}`, '-l', `${page}`, pdf, '-');
const sansBlancs = (texte: string) => texte.replace(/\s+/g, ' ');
// The page number as drawn, "2 / 6"; pdftotext may leave out the spaces of such a short run.
const numeroPage = (page: number, total: number) => new RegExp(`(^|\\s)${page} ?/ ?${total}(\\s|$)`);

const recoltes = Array.from({ length: 80 }, (_, i) => ({
  id: `r${i}`,
  code: `REC-${String(80 - i).padStart(4, '0')}`,
  culture: 'Mil',
  producteurId: 'p1',
  exploitationId: 'e1',
  dateRecolte: '2026-02-20',
  quantite: 100 + i,
  unite: 'kg',
  prixVente: 150,
}));

describe('the reports in the desktop window', () => {
  it('saves every report as PDF and CSV in Downloads, says where, and writes what it says', async () => {
    const {
      fenetre,
      home: maison,
      telechargements,
    } = await ouvrirRapports({
      'tivoro-structure': { nom: 'Coopérative de Gaya', type: 'Coopérative', region: '', commune: '', responsable: '' },
      'tivoro-producteurs-v1': [
        { id: 'p1', code: 'PRO-0001', prenom: 'Issa', nom: 'Moussa', telephone: '+227 90 00 00 00', statut: 'Actif' },
      ],
      'tivoro-exploitations-v1': [{ id: 'e1', code: 'EXP-0001', nom: 'Ferme de Kollo', producteurId: 'p1' }],
      'tivoro-recoltes-v1': recoltes,
      'tivoro-stocks-v1': [{ id: 's1', code: 'STK-0001', produit: 'Mil', quantite: 100, unite: 'kg' }],
      'tivoro-finances-v1': [
        { id: 'f1', code: 'FIN-0001', type: 'Dépense', categorie: 'Main-d’œuvre', libelle: 'Récolte', montant: 1500 },
      ],
    });

    let n = 0;
    for (const [i, carte] of CARTES.entries()) {
      const alertePdf = await exporter(fenetre, carte, 'PDF', ++n);
      const alerteCsv = await exporter(fenetre, carte, 'CSV', ++n);
      const pdf = fichier(telechargements, RACINES[i], '.pdf');
      const csv = fichier(telechargements, RACINES[i], '.csv');
      expect(pdf).toMatch(new RegExp(`/${RACINES[i]}-\\d{19}\\.pdf$`));
      expect(csv).toMatch(new RegExp(`/${RACINES[i]}-\\d{19}\\.csv$`));
      expect(alertePdf).toBe(`PDF enregistré et ouvert : ${pdf}`);
      expect(alerteCsv).toBe(`CSV enregistré : ${csv}`);
      expect(readFileSync(csv).subarray(0, 3).equals(BOM)).toBe(true);
      expect(await outil('pdfinfo', pdf)).toMatch(/^Page size:\s+841\.89 x 595\.28 pts/m);
    }

    // Two exports, two files; an opener that fails gives the two-line alert.
    setOpenerExitCode(maison, 1);
    const seconde = await exporter(fenetre, 'Stocks', 'PDF', ++n);
    const stocks = readdirSync(telechargements).filter((nom) => /^stocks-tivoro-\d{19}\.pdf$/.test(nom));
    expect(stocks).toHaveLength(2);
    const nouveau = stocks.map((nom) => join(telechargements, nom)).find((chemin) => seconde.includes(chemin));
    expect(seconde).toBe(`PDF enregistré : ${nouveau}\nAucun lecteur PDF disponible ou ouverture impossible.`);

    const general = readFileSync(fichier(telechargements, 'rapport-general-tivoro', '.csv'), 'utf8');
    expect(general.split('\r\n')).toHaveLength(9);
    expect(general).toContain('"Solde (FCFA)";"-1500"');
    expect(general.endsWith('"Solde (FCFA)";"-1500"')).toBe(true);
    expect(readFileSync(fichier(telechargements, 'producteurs-tivoro', '.csv'), 'utf8')).toContain(
      `"PRO-0001";"Issa Moussa";"'+227 90 00 00 00"`,
    );
    const finances = readFileSync(fichier(telechargements, 'finances-tivoro', '.csv'));
    expect(finances.includes(Buffer.from('"Main-d’œuvre"', 'utf8'))).toBe(true);

    // The finances PDF keeps the joined oe, with a straight apostrophe.
    const texteFinances = await textePage(fichier(telechargements, 'finances-tivoro', '.pdf'), 1);
    expect(texteFinances).toContain("Main-d'œuvre");
    expect(texteFinances).toContain('Coopérative de Gaya');

    // 80 harvests: several pages, each with the table header, its own "n / N" and one time.
    const pdfRecoltes = fichier(telechargements, 'recoltes-tivoro', '.pdf');
    const total = await pages(pdfRecoltes);
    expect(total).toBeGreaterThan(2);
    const pieds = new Set<string>();
    for (let page = 1; page <= total; page += 1) {
      const texte = await textePage(pdfRecoltes, page);
      expect(texte).toContain('Rapport des récoltes');
      expect(texte).toContain('Prix unitaire');
      expect(texte).toMatch(numeroPage(page, total));
      const pied = /TIVORO Quorel v2\.1\.5 - Rapport hors connexion - (\d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d)/.exec(texte);
      expect(pied).not.toBeNull();
      pieds.add(pied?.[1] ?? '');
    }
    expect(pieds.size).toBe(1);
    const codes = [];
    for (let page = 1; page <= total; page += 1) {
      codes.push(...((await textePage(pdfRecoltes, page)).match(/REC-\d{4}/g) ?? []));
    }
    expect(codes).toEqual(recoltes.map((r) => r.code));
  });

  it('keeps in the PDF the letters of names that the standard fonts lack', async () => {
    const union = 'Union des coopératives agricoles de Kollo « Haɓɓanaa »';
    const { fenetre, telechargements } = await ouvrirRapports({
      'tivoro-structure': { nom: union, type: 'Union', region: 'Tillabéri', commune: 'Kollo', responsable: '' },
      'tivoro-producteurs-v1': [
        { id: 'p1', code: 'PRO-0001', prenom: 'Ɗan', nom: 'Ƙarami', village: 'Ƴaro Ŋaa', statut: 'Actif' },
      ],
    });
    expect(await exporter(fenetre, 'Producteurs', 'PDF', 1)).toMatch(/^PDF enregistré et ouvert : /);
    const texte = sansBlancs(await textePage(fichier(telechargements, 'producteurs-tivoro', '.pdf'), 1));
    for (const attendu of [union, 'Ɗan Ƙarami', 'Ƴaro Ŋaa', 'Total : 1']) expect(texte).toContain(attendu);
  });

  it('over empty registers: the heading line alone in the CSV, one page with "Aucune donnée enregistrée"', async () => {
    const { fenetre, telechargements } = await ouvrirRapports({});
    await exporter(fenetre, 'Stocks', 'CSV', 1);
    await exporter(fenetre, 'Stocks', 'PDF', 2);

    const csv = readFileSync(fichier(telechargements, 'stocks-tivoro', '.csv'));
    expect(
      csv.equals(
        Buffer.concat([BOM, Buffer.from('"Code";"Produit";"Catégorie";"Quantité";"Unité";"Emplacement";"Seuil"')]),
      ),
    ).toBe(true);

    const pdf = fichier(telechargements, 'stocks-tivoro', '.pdf');
    const info = await outil('pdfinfo', pdf);
    expect(info).toMatch(/^Pages:\s+1$/m);
    expect(info).toMatch(/^Page size:\s+841\.89 x 595\.28 pts/m);
    expect(info).toMatch(/^Title:\s+Rapport des stocks$/m);
    expect(info).toMatch(/^Author:\s+TIVORO Quorel$/m);
    expect(info).toMatch(/^Subject:\s+Rapport agricole généré hors connexion$/m);
    const texte = sansBlancs(await textePage(pdf, 1));
    for (const attendu of ['TIVORO', 'Rapport des stocks', 'Coopérative pilote', 'Lignes : 0', 'Alertes : 0']) {
      expect(texte).toContain(attendu);
    }
    for (const entete of ['Code', 'Produit', 'Catégorie', 'Quantité', 'Unité', 'Emplacement', 'Seuil']) {
      expect(texte).toContain(entete);
    }
    expect(texte).toContain('Aucune donnée enregistrée');
    expect(texte).toContain('TIVORO Quorel v2.1.5 - Rapport hors connexion - ');
    expect(texte).toMatch(numeroPage(1, 1));
  });
});
