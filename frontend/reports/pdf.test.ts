import { execFileSync } from 'node:child_process';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import {
  PDFArray,
  PDFDict,
  PDFDocument,
  PDFName,
  PDFRawStream,
  StandardFonts,
  decodePDFRawStream,
  type PDFFont,
} from 'pdf-lib';
import { NOM_PONT } from '../data/bridge';
import {
  construirePdf,
  decouperTexte,
  enBase64,
  exporterRapportPdf,
  policesEtendues,
  reduireTexte,
  type Rapport,
} from './pdf';

// --- Reading back what was drawn

interface Rectangle {
  y: number;
  hauteur: number;
}
interface Texte {
  x: number;
  y: number;
  taille: number;
  texte: string;
}
interface Page {
  largeur: number;
  hauteur: number;
  rectangles: Rectangle[];
  textes: Texte[];
}

// The codes of the fonts' encoding above 0x7F that differ from Latin-1 and occur here.
const CODES: Record<number, string> = { 0x9c: 'œ', 0x8c: 'Œ' };

function decoderHex(hex: string): string {
  let texte = '';
  for (let i = 0; i < hex.length; i += 2) {
    const code = parseInt(hex.slice(i, i + 2), 16);
    texte += CODES[code] ?? String.fromCharCode(code);
  }
  return texte;
}

/** Every filled rectangle and every text run of every page, from the content streams. */
async function lirePdf(octets: Uint8Array): Promise<{ doc: PDFDocument; pages: Page[] }> {
  const doc = await PDFDocument.load(octets);
  const pages = doc.getPages().map((page) => {
    const contenu = page.node.Contents();
    const flux = contenu instanceof PDFArray ? contenu.asArray().map((ref) => doc.context.lookup(ref)) : [contenu];
    const operations = flux
      .map((f) => (f instanceof PDFRawStream ? new TextDecoder('latin1').decode(decodePDFRawStream(f).decode()) : ''))
      .join('\n')
      .split('\n');
    const resultat: Page = { largeur: page.getWidth(), hauteur: page.getHeight(), rectangles: [], textes: [] };
    let taille = 0;
    let x = 0;
    let y = 0;
    for (const operation of operations) {
      const mots = operation.trim().split(' ');
      const op = mots[mots.length - 1];
      if (op === 're') resultat.rectangles.push({ y: Number(mots[1]), hauteur: Number(mots[3]) });
      if (op === 'Tf') taille = Number(mots[1]);
      if (op === 'Tm') [x, y] = [Number(mots[4]), Number(mots[5])];
      if (op === 'Tj')
        resultat.textes.push({ x, y, taille, texte: decoderHex(operation.slice(1, operation.indexOf('>'))) });
    }
    return resultat;
  });
  return { doc, pages };
}

const textesDe = (page: Page) => page.textes.map((t) => t.texte);

function rapport(champs: Partial<Rapport> = {}): Rapport {
  return {
    titre: 'Rapport des stocks',
    sousTitre: 'Coopérative de Gaya',
    entetes: ['Code', 'Produit', 'Catégorie', 'Quantité', 'Unité', 'Emplacement', 'Seuil'],
    lignes: [],
    resume: [],
    ...champs,
  };
}

const MAINTENANT = new Date(2026, 2, 14, 9, 5, 7);

let helvetica: PDFFont;
beforeAll(async () => {
  helvetica = await (await PDFDocument.create()).embedFont(StandardFonts.Helvetica);
});

// --- Characters and wrapping

describe('the character reduction', () => {
  it.each([
    { valeur: '“a” – … € œ 😀 \t', attendu: '"a" - ... EUR œ ?? ?' },
    { valeur: 'Main-d’œuvre', attendu: "Main-d'œuvre" },
    { valeur: 'ŒUVRE Š š Ž ž Ÿ ƒ ™ • ‰', attendu: 'ŒUVRE Š š Ž ž Ÿ ƒ ™ • ‰' },
    { valeur: 'Tillabéri ¡¿ÿ', attendu: 'Tillabéri ¡¿ÿ' },
    { valeur: '1\u202F500\u00A0FCFA — ‘ok’', attendu: "1 500 FCFA - 'ok'" },
    { valeur: 'Ā\u0080\u007F\r', attendu: '????' },
    { valeur: 2.5, attendu: '2.5' },
    { valeur: -1500, attendu: '-1500' },
    { valeur: undefined, attendu: '' },
  ])('$valeur gives $attendu', ({ valeur, attendu }) => {
    expect(reduireTexte(valeur)).toBe(attendu);
  });
});

/** The wrapping rule written plainly over the library's own measure of each candidate. */
function decoupageDeReference(
  texte: string,
  police: PDFFont,
  taille: number,
  largeurMax: number,
  reduire: (texte: string) => string = reduireTexte,
): string[] {
  const largeur = (t: string) => police.widthOfTextAtSize(t, taille);
  const lignes: string[] = [];
  for (const brute of texte.split(/\r?\n/)) {
    let courante = '';
    for (const mot of reduire(brute).split(' ').filter(Boolean)) {
      const candidat = courante === '' ? mot : `${courante} ${mot}`;
      if (largeur(candidat) <= largeurMax) {
        courante = candidat;
        continue;
      }
      if (courante !== '') lignes.push(courante);
      courante = '';
      for (const c of mot) {
        if (courante !== '' && largeur(courante + c) > largeurMax) {
          lignes.push(courante);
          courante = '';
        }
        courante += c;
      }
    }
    lignes.push(courante);
  }
  return lignes;
}

describe('decouperTexte', () => {
  it.each([
    { valeur: 'Mil\nSorgho', largeur: 500, lignes: ['Mil', 'Sorgho'] },
    { valeur: 'Mil\r\n\r\nSorgho', largeur: 500, lignes: ['Mil', '', 'Sorgho'] },
    { valeur: 'WWWWWWW', largeur: 30, lignes: ['WWW', 'WWW', 'W'] },
    { valeur: 'WW', largeur: 5, lignes: ['W', 'W'] },
    { valeur: '  Mil   rouge  ', largeur: 500, lignes: ['Mil rouge'] },
    { valeur: 'Mil rouge', largeur: 20, lignes: ['Mil', 'roug', 'e'] },
    { valeur: '', largeur: 100, lignes: [''] },
    { valeur: 2.5, largeur: 100, lignes: ['2.5'] },
    { valeur: 'a\tb', largeur: 100, lignes: ['a?b'] },
  ])('$valeur within $largeur gives $lignes', ({ valeur, largeur, lignes }) => {
    expect(decouperTexte(valeur, helvetica, 9, largeur)).toEqual(lignes);
  });

  it('breaks exactly where the library’s measure of each candidate says, kerning included', () => {
    const textes = [
      'AVAV To Ty Wo Va LT P. Y, AVAVAVAVAVAVAV',
      'Exploitation Garba Issa 1234 — Tillabéri, Niébé et Maïs « bio » Main-d’œuvre',
      'Ferme de Kollo ; lot n° 12/2026 : 1 500 kg × 175 FCFA = 262 500 FCFA',
    ];
    for (const texte of textes) {
      for (const largeur of [8, 31.5, 57.7, 98.3, 110.55, 240]) {
        for (const taille of [8, 9, 16]) {
          expect(decouperTexte(texte, helvetica, taille, largeur)).toEqual(
            decoupageDeReference(texte, helvetica, taille, largeur),
          );
        }
      }
    }
  });
});

// --- Letters the standard fonts lack

const HABBANAA = 'Union des coopératives agricoles de Kollo « Haɓɓanaa »';

/** The base names of the document's fonts, and whether any is embedded as a font file. */
async function polices(octets: Uint8Array): Promise<{ noms: string[]; fichiers: boolean }> {
  const doc = await PDFDocument.load(octets);
  const noms: string[] = [];
  let fichiers = false;
  for (const [, objet] of doc.context.enumerateIndirectObjects()) {
    if (!(objet instanceof PDFDict)) continue;
    if (objet.get(PDFName.of('FontFile2'))) fichiers = true;
    const type = objet.get(PDFName.of('Type'));
    const sousType = objet.get(PDFName.of('Subtype'));
    if (type === PDFName.of('Font') && sousType !== PDFName.of('CIDFontType2')) {
      // An embedded font's name carries a number of the library's after a hyphen.
      noms.push(
        String(objet.get(PDFName.of('BaseFont')))
          .slice(1)
          .replace(/-\d+$/, ''),
      );
    }
  }
  return { noms: noms.sort(), fichiers };
}

const pdftotext = (octets: Uint8Array) =>
  execFileSync('pdftotext', ['-', '-'], { input: octets, encoding: 'utf8' }).replace(/\s+/g, ' ');

describe('the fonts of a document', () => {
  it.each([
    {
      cas: 'Latin-1 letters, œ, typographic signs, an emoji and a tab',
      champs: { lignes: [['Main-d’œuvre – 😀\t']] },
      etendues: false,
    },
    {
      cas: 'a letter outside them in a cell beyond the headings',
      champs: { entetes: ['Code'], lignes: [['A', 'ɓ']] },
      etendues: false,
    },
    { cas: 'a letter outside them in the subtitle', champs: { sousTitre: HABBANAA }, etendues: true },
    { cas: 'a letter outside them in a cell', champs: { lignes: [['PRO-0001', 'Ɗan Ƙarami']] }, etendues: true },
    { cas: 'a letter outside them in a heading', champs: { entetes: ['Code', 'Ŋaa'] }, etendues: true },
    { cas: 'a letter outside them in a summary line', champs: { resume: ['Total : ɛ'] }, etendues: true },
  ])('with $cas: embedded fonts $etendues', async ({ champs, etendues }) => {
    const lues = await polices(await construirePdf(rapport(champs), MAINTENANT));
    expect(lues).toEqual(
      etendues
        ? { noms: ['DejaVuSansCondensed', 'DejaVuSansCondensed-Bold'], fichiers: true }
        : { noms: ['Helvetica', 'Helvetica-Bold'], fichiers: false },
    );
  });

  it('in embedded fonts, keeps every name, and turns what the fonts lack into "?" as the standard fonts do', async () => {
    const octets = await construirePdf(
      rapport({
        titre: 'Rapport des producteurs',
        sousTitre: HABBANAA,
        entetes: ['Code', 'Nom', 'Village', 'Remarque'],
        lignes: [['PRO-0001', 'Ɗan Ƙarami', 'Ƴaro Ŋaa ɲɛɔ', 'Main-d’œuvre 😀\tfin']],
        resume: ['Total : 1'],
      }),
      MAINTENANT,
    );
    const texte = pdftotext(octets);
    for (const attendu of [
      HABBANAA,
      'Ɗan Ƙarami',
      'Ƴaro Ŋaa ɲɛɔ',
      "Main-d'œuvre ???fin",
      'Total : 1',
      'Rapport hors connexion',
    ]) {
      expect(texte).toContain(attendu);
    }
  });

  it('wraps text in embedded fonts where the library’s measure of each candidate says', async () => {
    const { regulier, gras } = await policesEtendues(await PDFDocument.create());
    // Texts the fonts draw as they are, ligature pairs among them.
    const textes = ['Union des coopératives de Kollo « Haɓɓanaa » fiche office', 'Ɗan Ƙarami Ƴaro Ŋaa ɲɛɔ AVAV To'];
    for (const police of [regulier, gras]) {
      for (const texte of textes) {
        for (const largeur of [8, 31.5, 57.7, 110.55, 240]) {
          expect(decouperTexte(texte, police, 9, largeur)).toEqual(
            decoupageDeReference(texte, police, 9, largeur, (t) => t),
          );
        }
      }
    }
  });
});

// --- Layout

describe('the PDF document', () => {
  it('for a report without rows: one A4 landscape page with headings, the empty row and its footer', async () => {
    const { doc, pages } = await lirePdf(await construirePdf(rapport({ resume: ['Lignes : 0'] }), MAINTENANT));
    expect(pages).toHaveLength(1);
    const [page] = pages;
    expect([page.largeur, page.hauteur]).toEqual([841.89, 595.28]);
    expect([doc.getTitle(), doc.getAuthor(), doc.getSubject()]).toEqual([
      'Rapport des stocks',
      'TIVORO Quorel',
      'Rapport agricole généré hors connexion',
    ]);
    const textes = textesDe(page);
    expect(textes.slice(0, 4)).toEqual(['TIVORO', 'Rapport des stocks', 'Coopérative de Gaya', 'Lignes : 0']);
    expect(textes.slice(4, 11)).toEqual(['Code', 'Produit', 'Catégorie', 'Quantité', 'Unité', 'Emplacement', 'Seuil']);
    // Wrapped to its column, as any cell.
    expect(textes.slice(11, 13)).toEqual(['Aucune donnée', 'enregistrée']);
    expect(textes[13]).toMatch(/^TIVORO Quorel v2\.1\.5 - Rapport hors connexion - \d\d\/\d\d\/2026 \d\d:\d\d:\d\d$/);
    expect(textes.slice(14)).toEqual(['1 / 1']);
    expect(page.textes.find((t) => t.texte === '1 / 1')).toMatchObject({ x: 777.89, y: 23, taille: 8 });
  });

  it.each([
    { colonnes: 7, taille: 9, deuxLignes: 36 },
    { colonnes: 8, taille: 8, deuxLignes: 34 },
  ])('sets $colonnes columns in $taille points: rows 25 and $deuxLignes high, header 27', async (cas) => {
    const entetes = Array.from({ length: cas.colonnes }, (_, c) => `Col ${c}`);
    const { pages } = await lirePdf(
      await construirePdf(rapport({ entetes, lignes: [['une ligne'], ['deux', 'lignes\nici']] }), MAINTENANT),
    );
    // The header rule, the table header band, then the two rows.
    expect(pages[0].rectangles.map((r) => r.hauteur)).toEqual([3, 27, 25, cas.deuxLignes]);
    const cellule = pages[0].textes.find((t) => t.texte === 'ici');
    expect(cellule?.taille).toBe(cas.taille);
    const dessus = pages[0].textes.find((t) => t.texte === 'lignes');
    expect(dessus && cellule && dessus.y - cellule.y).toBe(cas.taille + 3);
  });

  it('over several pages: each has both headers, its own "n / N" and the same generation time', async () => {
    const lignes = Array.from({ length: 80 }, (_, i) => [`STK-${String(i + 1).padStart(4, '0')}`, 'Mil', 'Récolte']);
    const { pages } = await lirePdf(await construirePdf(rapport({ lignes, resume: ['Lignes : 80'] }), MAINTENANT));
    expect(pages.length).toBe(6);
    const pieds = new Set<string>();
    pages.forEach((page, n) => {
      const textes = textesDe(page);
      expect(textes.slice(0, 3)).toEqual(['TIVORO', 'Rapport des stocks', 'Coopérative de Gaya']);
      expect(textes).toContain('Emplacement');
      expect(textes.at(-1)).toBe(`${n + 1} / 6`);
      pieds.add(textes.at(-2) ?? '');
      for (const t of page.textes) expect(t.y).toBeGreaterThanOrEqual(23);
    });
    expect(pieds.size).toBe(1);
    expect(pages.flatMap((p) => textesDe(p).filter((t) => t.startsWith('STK-')))).toEqual(lignes.map((l) => l[0]));
    expect(textesDe(pages[1])).not.toContain('Lignes : 80');
  });

  it('moves a summary box that would reach below 66 to a page without the table header', async () => {
    const resume = Array.from({ length: 22 }, (_, i) => `Ligne ${i + 1}`);
    const { pages } = await lirePdf(await construirePdf(rapport({ resume }), MAINTENANT));
    expect(pages).toHaveLength(2);
    // Boxes 20 high, 5 apart, from 495.28 down: the 18th would end at 50.28, below 66.
    const premiere = textesDe(pages[0]);
    expect(premiere).not.toContain('Code');
    expect(premiere.filter((t) => t.startsWith('Ligne '))).toHaveLength(17);
    expect(textesDe(pages[1]).slice(0, 8)).toEqual([
      'TIVORO',
      'Rapport des stocks',
      'Coopérative de Gaya',
      'Ligne 18',
      'Ligne 19',
      'Ligne 20',
      'Ligne 21',
      'Ligne 22',
    ]);
    expect(textesDe(pages[1])).toContain('Code');
  });

  it('draws two lines of a long title and one of a long subtitle', async () => {
    const titre = Array.from({ length: 30 }, (_, i) => `Titre${i}`).join(' ');
    const sousTitre = Array.from({ length: 200 }, () => 'Coopérative').join(' ');
    const { pages } = await lirePdf(await construirePdf(rapport({ titre, sousTitre }), MAINTENANT));
    const enTete = pages[0].textes.filter((t) => t.x === 171);
    expect(enTete.map((t) => [t.taille, t.y])).toEqual([
      [16, 557.28],
      [16, 539.28],
      [9, 526.28],
    ]);
  });
});

// --- Sending

function installerPont(invoke: (nom: string, args: Record<string, string>) => Promise<unknown>) {
  const appel = vi.fn(invoke);
  Reflect.set(window, NOM_PONT, { invoke: appel, registerCallback: () => 0, unregisterCallback: () => {} });
  return appel;
}

afterEach(() => {
  Reflect.deleteProperty(window, NOM_PONT);
  vi.restoreAllMocks();
});

describe('exporterRapportPdf', () => {
  it('encodes the bytes in standard Base64 across 8,192-byte slices', () => {
    const octets = Uint8Array.from({ length: 20_000 }, (_, i) => (i * 131) % 256);
    expect(enBase64(octets)).toBe(Buffer.from(octets).toString('base64'));
  });

  it.each([
    { titre: 'Rapport général TIVORO', fichier: 'rapport-general-tivoro.pdf' },
    { titre: 'Rapport des producteurs', fichier: 'producteurs-tivoro.pdf' },
    { titre: 'Rapport des exploitations', fichier: 'exploitations-tivoro.pdf' },
    { titre: 'Rapport des récoltes', fichier: 'recoltes-tivoro.pdf' },
    { titre: 'Rapport des stocks', fichier: 'stocks-tivoro.pdf' },
    { titre: 'Rapport financier', fichier: 'finances-tivoro.pdf' },
    { titre: 'Rapport des ventes', fichier: 'rapport-general-tivoro.pdf' },
    { titre: 'constructor', fichier: 'rapport-general-tivoro.pdf' },
  ])('sends "$titre" as $fichier, and its PDF', async ({ titre, fichier }) => {
    const invoke = installerPont(async () => ({ path: `/home/awa/Downloads/${fichier}`, opened: true }));
    vi.spyOn(window, 'alert').mockImplementation(() => {});
    await exporterRapportPdf(titre, 'Coop', ['Code'], [['A']]);
    const [nom, args] = invoke.mock.calls[0];
    expect(nom).toBe('save_report_pdf');
    expect(args.filename).toBe(fichier);
    expect(Buffer.from(args.contentB64, 'base64').subarray(0, 5).toString('latin1')).toBe('%PDF-');
  });

  it.each([
    {
      reponse: () => Promise.resolve({ path: '/home/awa/Downloads/stocks-tivoro-1.pdf', opened: true }),
      alerte: 'PDF enregistré et ouvert : /home/awa/Downloads/stocks-tivoro-1.pdf',
    },
    {
      reponse: () => Promise.resolve({ path: '/home/awa/Downloads/stocks-tivoro-1.pdf', opened: false }),
      alerte:
        'PDF enregistré : /home/awa/Downloads/stocks-tivoro-1.pdf\nAucun lecteur PDF disponible ou ouverture impossible.',
    },
    {
      reponse: () => Promise.reject('Dossier Téléchargements introuvable'),
      alerte: "Impossible d'exporter le PDF : Dossier Téléchargements introuvable",
    },
  ])('ends in its alert: $alerte', async ({ reponse, alerte }) => {
    installerPont(reponse);
    const alerter = vi.spyOn(window, 'alert').mockImplementation(() => {});
    await exporterRapportPdf('Rapport des stocks', 'Coop', ['Code'], []);
    expect(alerter.mock.calls).toEqual([[alerte]]);
  });

  it.each([
    { lignes: 35, appele: true },
    { lignes: 36, appele: false },
  ])('with a 7-column row of $lignes lines, calls the host: $appele', async ({ lignes, appele }) => {
    const invoke = installerPont(async () => ({ path: '/tmp/x.pdf', opened: true }));
    const alerter = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const cellule = Array.from({ length: lignes }, (_, i) => `ligne ${i}`).join('\n');
    await exporterRapportPdf('Rapport des stocks', 'Coop', ['A', 'B', 'C', 'D', 'E', 'F', 'G'], [['STK', cellule]]);
    expect(invoke.mock.calls.length > 0).toBe(appele);
    if (!appele) {
      expect(alerter.mock.calls).toEqual([
        ["Impossible d'exporter le PDF : Error: Une ligne du rapport est trop longue pour une page PDF."],
      ]);
    }
  });
});
