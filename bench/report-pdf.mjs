// PDF report benchmark: the harvest report over the large installation (4,000 harvests), in
// headless Chromium against the built front end, timed from the click on its "PDF" button to the
// Base64 text handed to the native call; beside it, in the same browser, the floor: the PDF
// library alone drawing the same text runs at fixed places on as many pages, with no layout,
// then saving and encoding the document the same way. Two cases: every letter in the standard
// Helvetica fonts, and an organisation name with a letter they lack ("ɓ"), which sets the report in
// embedded DejaVu Sans Condensed subsets (its floor draws with the same embedded font).
//
//   node bench/report-pdf.mjs   ($QUOREL_DIST, else dist/)
//
// Prints figures only; it passes or fails nothing.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { cpus, loadavg } from 'node:os';
import { join } from 'node:path';
import { distFolder, repository, serveDist } from './toolkit.mjs';
import { installation } from './installation.mjs';

const MESURES = 5;

const require = createRequire(join(repository, 'frontend', 'package.json'));
const { PDFArray, PDFDocument, PDFRawStream, decodePDFRawStream } = require('pdf-lib');
const BIBLIOTHEQUE_PDF = require.resolve('pdf-lib/dist/pdf-lib.min.js');
const MOTEUR_POLICES = require.resolve('@pdf-lib/fontkit/dist/fontkit.umd.min.js');
const DEJAVU = readFileSync(require.resolve('dejavu-fonts-ttf/ttf/DejaVuSansCondensed.ttf')).toString('base64');
const NOM_ETENDU = 'Union des coopératives agricoles de Kollo « Haɓɓanaa »';

// Stands in for the host: records when the PDF arrives and answers as the host would.
function PONT() {
  const recus = [];
  Object.assign(window, { __recus: recus, alert: () => {} });
  window.__TIVORO_QUOREL__ = Object.freeze({
    invoke: (nom, args) => {
      if (nom !== 'save_report_pdf') return Promise.reject('Commande absente du banc');
      recus.push({ fin: performance.now(), base64: args.contentB64 });
      return Promise.resolve({ path: '/banc/recoltes-tivoro.pdf', opened: true });
    },
    registerCallback: () => 0,
    unregisterCallback: () => {},
  });
}

// One export: the click on the harvest card's "PDF" button, then the Base64 text's arrival.
async function EXPORTER() {
  const avant = window.__recus.length;
  const carte = [...document.querySelectorAll('.reportCard')].find(
    (c) => c.querySelector('h3')?.textContent === 'Récoltes',
  );
  const bouton = [...carte.querySelectorAll('button')].find((b) => b.textContent === 'PDF');
  const debut = performance.now();
  bouton.click();
  while (window.__recus.length === avant) await new Promise((f) => setTimeout(f, 5));
  const { fin, base64 } = window.__recus[avant];
  window.__recus.length = 0;
  return { duree: fin - debut, base64 };
}

// The floor: the library's ordinary text drawing, one run at a time, at fixed places; in Helvetica,
// or in the embedded font (given as Base64) as a subset.
async function PLANCHER({ pages, police: embarquee }) {
  const { PDFDocument: Document, StandardFonts } = window.PDFLib;
  const debut = performance.now();
  const doc = await Document.create();
  if (embarquee) doc.registerFontkit(window.fontkit);
  const police = embarquee
    ? await doc.embedFont(embarquee, { subset: true })
    : await doc.embedFont(StandardFonts.Helvetica);
  for (const textes of pages) {
    const page = doc.addPage([841.89, 595.28]);
    textes.forEach((texte, i) =>
      page.drawText(texte, { x: 34 + (i % 8) * 96, y: 500 - (Math.floor(i / 8) % 40) * 11, size: 8, font: police }),
    );
  }
  const octets = await doc.save();
  const tranches = [];
  for (let i = 0; i < octets.length; i += 8192) tranches.push(String.fromCharCode(...octets.subarray(i, i + 8192)));
  const base64 = btoa(tranches.join(''));
  return { duree: performance.now() - debut, taille: base64.length };
}

/** The text runs of each page of a PDF, as the page's content streams show them. */
async function textesParPage(octets) {
  const doc = await PDFDocument.load(octets);
  return doc.getPages().map((page) => {
    const contenu = page.node.Contents();
    const flux = contenu instanceof PDFArray ? contenu.asArray().map((r) => doc.context.lookup(r)) : [contenu];
    const texte = flux
      .filter((f) => f instanceof PDFRawStream)
      .map((f) => Buffer.from(decodePDFRawStream(f).decode()).toString('latin1'))
      .join('\n');
    // Codes 0x80–0x9F are not Latin-1 letters; the floor's drawing would refuse them.
    return [...texte.matchAll(/<([0-9A-F]*)> Tj/g)].map((m) =>
      Buffer.from(m[1], 'hex')
        .toString('latin1')
        .replace(/[\x80-\x9f]/g, '?'),
    );
  });
}

const mediane = (valeurs) => [...valeurs].sort((x, y) => x - y)[Math.floor(valeurs.length / 2)];
const ms = (v) => `${v.toFixed(0)} ms`;

// The registers the harvest report reads, at full size (the whole installation is more than a
// browser's local storage holds).
const REGISTRES = ['tivoro-producteurs-v1', 'tivoro-exploitations-v1', 'tivoro-recoltes-v1'];
const entrees = Object.fromEntries(Object.entries(installation(1)).filter(([cle]) => REGISTRES.includes(cle)));
const nombreRecoltes = JSON.parse(entrees['tivoro-recoltes-v1']).length;
/** The harvest report exported by clicking, `MESURES` times after a first export. */
async function mesurerExports(page) {
  await page
    .getByRole('navigation', { name: 'Modules TIVORO' })
    .getByRole('button', { name: /Rapports/ })
    .click();
  await page.getByRole('heading', { name: 'Rapports & exports' }).waitFor();
  // The first export also loads the PDF writer (and its fonts where needed); the others find it loaded.
  const premiere = await page.evaluate(EXPORTER);
  const durees = [];
  let derniere = premiere;
  for (let i = 0; i < MESURES; i += 1) {
    derniere = await page.evaluate(EXPORTER);
    durees.push(derniere.duree);
  }
  return { premiere: premiere.duree, durees, octets: Buffer.from(derniere.base64, 'base64'), base64: derniere.base64 };
}

async function mesurerPlancher(page, pages, police) {
  const planchers = [];
  let taille = 0;
  for (let i = 0; i < MESURES; i += 1) {
    const resultat = await page.evaluate(PLANCHER, { pages, police });
    planchers.push(resultat.duree);
    taille = resultat.taille;
  }
  return { planchers, taille };
}

const site = await serveDist();
const navigateur = await site.browser();
try {
  const contexte = await navigateur.newContext({ viewport: { width: 1440, height: 900 } });
  await contexte.addInitScript(PONT);
  const page = await contexte.newPage();
  await page.goto(site.url);
  const charger = async (structure) => {
    await page.evaluate(
      ({ donnees, structure }) => {
        localStorage.clear();
        for (const [cle, valeur] of Object.entries(donnees)) localStorage.setItem(cle, valeur);
        if (structure) localStorage.setItem('tivoro-structure', JSON.stringify(structure));
      },
      { donnees: entrees, structure },
    );
    await page.reload();
  };

  await charger(null);
  const helvetica = await mesurerExports(page);
  await charger({ nom: NOM_ETENDU, type: 'Union', region: 'Tillabéri', commune: 'Kollo', responsable: '' });
  const etendue = await mesurerExports(page);

  // The text runs of the Helvetica document, drawn again by the floors.
  const pages = await textesParPage(helvetica.octets);
  const runs = pages.reduce((somme, textes) => somme + textes.length, 0);
  await page.addScriptTag({ path: BIBLIOTHEQUE_PDF });
  await page.addScriptTag({ path: MOTEUR_POLICES });
  const plancherHelvetica = await mesurerPlancher(page, pages, null);
  const plancherEtendu = await mesurerPlancher(page, pages, DEJAVU);

  console.log(`front end: ${distFolder()}`);
  console.log(
    `machine load average: ${loadavg()
      .map((v) => v.toFixed(1))
      .join(' ')} on ${cpus().length} cores`,
  );
  console.log(`harvest report over ${nombreRecoltes} harvests: ${pages.length} pages, ${runs} text runs`);
  for (const [nom, mesure, plancher] of [
    ['Helvetica (standard fonts, not embedded)', helvetica, plancherHelvetica],
    ['embedded DejaVu Sans Condensed subsets (organisation name with "ɓ")', etendue, plancherEtendu],
  ]) {
    const export_ = mediane(mesure.durees);
    const plancherMedian = mediane(plancher.planchers);
    console.log(`${nom}:`);
    const nombrePages = (await PDFDocument.load(mesure.octets)).getPageCount();
    console.log(
      `  ${nombrePages} pages, ${(mesure.octets.length / 1e6).toFixed(2)} MB of PDF, ` +
        `${(mesure.base64.length / 1e6).toFixed(2)} MB of Base64`,
    );
    console.log(
      `  headless Chromium, click to Base64 handed to the native call: median ${ms(export_)}, ` +
        `min ${ms(Math.min(...mesure.durees))}, max ${ms(Math.max(...mesure.durees))} (${MESURES} exports; ` +
        `first export, loading the PDF writer: ${ms(mesure.premiere)}; target < 3000 ms and within 1.3× the floor)`,
    );
    console.log(
      `  floor, the library drawing the same ${runs} runs at fixed places on ${pages.length} pages, saved and ` +
        `encoded: median ${ms(plancherMedian)}, min ${ms(Math.min(...plancher.planchers))}, ` +
        `max ${ms(Math.max(...plancher.planchers))} (${MESURES} runs; ${(plancher.taille / 1e6).toFixed(2)} MB of Base64)`,
    );
    console.log(`  export / floor: ${(export_ / plancherMedian).toFixed(2)}×`);
  }
} finally {
  await site.close();
}
