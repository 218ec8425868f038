// The PDF writer of the reports: an A4 landscape document with a page header, boxes of summary
// lines, one table whose header row comes again on every page, and a footer with the generation
// time and "n / N". Loaded on demand (it brings the PDF library): the screen imports it with
// import() at the first PDF export.
//
// Text is set in the standard Helvetica fonts, referenced by name and not embedded, with their
// single-byte encoding; every text is first reduced to the characters that encoding holds. A
// report whose texts hold letters that encoding lacks (names of Niger written with ɓ, ɗ, ƙ, ƴ, ŋ…)
// is set instead in fonts embedded as subsets of the glyphs drawn (`./policesEtendues`, a script
// of its own loaded only for such a report), and only what those fonts lack becomes "?".
// Widths are those of the library's own measure, kerning included; they are computed from
// per-character and per-pair widths measured once per font, so a long report measures each
// character once instead of every candidate line again. Each row's text is drawn as one text
// object, not one per cell.
import {
  PDFDocument,
  StandardFonts,
  beginText,
  endText,
  fill,
  lineTo,
  moveTo,
  rectangle,
  setFillingRgbColor,
  setFontAndSize,
  setLineWidth,
  setStrokingRgbColor,
  setTextMatrix,
  showText,
  stroke,
  PDFHexString,
  PDFNumber,
  type PDFDocument as Document,
  type PDFFont,
  type PDFOperator,
  type PDFPage,
} from 'pdf-lib';
import { invoquer } from '../data/bridge';
import { versionApplication } from '../data/version';
import { alerterEchecPdf, alerterPdfEnregistre } from './alertes';
import { enTexte } from '../data/vue';
import { FICHIERS_RAPPORTS, type Cellule, type FichiersRapport } from './rapports.rules';

type Couleur = readonly [number, number, number];
const ACCENT: Couleur = [0.03, 0.45, 0.26];
const ENCRE: Couleur = [0.07, 0.15, 0.11];
const DISCRET: Couleur = [0.38, 0.46, 0.41];
const PALE: Couleur = [0.93, 0.97, 0.94];
const FILET: Couleur = [0.83, 0.89, 0.85];
const BLANC: Couleur = [1, 1, 1];

const LARGEUR_PAGE = 841.89;
const HAUTEUR_PAGE = 595.28;
const MARGE = 34;
const LARGEUR_UTILE = LARGEUR_PAGE - 2 * MARGE;
const ECART_COLONNES = 3;
const RETRAIT_CELLULE = 5;
const BAS_RESUME = 66;
const BAS_LIGNE = 52;
const LIGNE_LA_PLUS_HAUTE = HAUTEUR_PAGE - 155;
const LARGEUR_TITRE = LARGEUR_UTILE - 145;

const LIGNE_TROP_HAUTE = 'Une ligne du rapport est trop longue pour une page PDF.';

// --- Characters

const REMPLACEMENTS: Readonly<Record<string, string>> = {
  '\u00A0': ' ',
  '\u202F': ' ',
  '\u2018': "'",
  '\u2019': "'",
  '\u201C': '"',
  '\u201D': '"',
  '\u2013': '-',
  '\u2014': '-',
  '\u2026': '...',
  '\u20AC': 'EUR',
};
// Beyond U+0020–U+007E and U+00A1–U+00FF, the fonts' encoding also holds these; they stay.
const AUTRES_CODES = new Set('ŠšŒœŽžŸƒˆ˜‚„†‡•‰‹›™');
const HORS_LATIN1 = /[^\u0020-\u007E\u00A1-\u00FF]/g;

/**
 * A text reduced to what the standard fonts encode: blanks and typographic signs become their
 * plain forms, letters such as œ stay, and any other UTF-16 unit (a control character, one half
 * of an emoji) becomes "?".
 */
export function reduireCaracteres(texte: string): string {
  return texte.replace(HORS_LATIN1, (c) => REMPLACEMENTS[c] ?? (AUTRES_CODES.has(c) ? c : '?'));
}

/** Any value as the PDF shows it: its text form, then reduced. */
export function reduireTexte(valeur: unknown): string {
  return reduireCaracteres(enTexte(valeur));
}

// What `reduireCaracteres` turns into "?" although it is a letter or a sign: neither a control
// character nor one half of a character outside the basic plane (no font here draws those).
const HORS_HELVETICA = new RegExp(
  `[^\\u0000-\\u00FF\\uD800-\\uDFFF${[...Object.keys(REMPLACEMENTS), ...AUTRES_CODES]
    .map((c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`)
    .join('')}]`,
);

/** Whether the standard fonts draw every letter of these values. */
function tientEnHelvetica(valeurs: Iterable<unknown>): boolean {
  for (const valeur of valeurs) if (HORS_HELVETICA.test(enTexte(valeur))) return false;
  return true;
}

/** How an embedded font reduces a text, and turns a line of reduced text into its glyphs. */
interface Incorporee {
  reduire(texte: string): string;
  encoder(ligne: string): PDFHexString;
}
const incorporees = new WeakMap<PDFFont, Incorporee>();

/**
 * An embedded font's rules: the standard fonts' plain forms of blanks and typographic signs (a
 * report reads the same in either set of fonts), every other letter the font has kept, the rest
 * "?". A line is encoded one character at a time, as it was measured: the glyph of each character
 * alone, without the ligatures or contextual forms the font's layout would put in their place.
 */
function incorporee(police: PDFFont): Incorporee {
  const jeu = new Set(police.getCharacterSet());
  const glyphes = new Map<number, string>();
  return {
    reduire: (texte) =>
      texte.replace(HORS_LATIN1, (c) => {
        const code = c.charCodeAt(0);
        return REMPLACEMENTS[c] ?? (code >= 0xa0 && jeu.has(code) ? c : '?');
      }),
    encoder: (ligne) => {
      let hex = '';
      for (let i = 0; i < ligne.length; i += 1) {
        const code = ligne.charCodeAt(i);
        hex += retenir(glyphes, code, () => police.encodeText(ligne[i]).asString());
      }
      return PDFHexString.of(hex);
    },
  };
}

/** The two embedded fonts of a report that the standard ones cannot draw, ready to measure. */
export async function policesEtendues(doc: Document): Promise<Record<Police, PDFFont>> {
  const { incorporerPolicesEtendues } = await import('./policesEtendues');
  const polices = await incorporerPolicesEtendues(doc);
  for (const police of Object.values(polices)) incorporees.set(police, incorporee(police));
  return polices;
}

// --- Measure and wrapping

/** The value kept under `cle`, made by `faire` the first time it is asked for. */
function retenir<K, V>(
  table: { get(cle: K): V | undefined; set(cle: K, valeur: V): unknown },
  cle: K,
  faire: () => V,
): V {
  let valeur = table.get(cle);
  if (valeur === undefined) {
    valeur = faire();
    table.set(cle, valeur);
  }
  return valeur;
}

const ESPACE = 32;

/**
 * The library's widths of one font, in font units, kept per character and per pair; with the
 * font's reduction of a text. The library kerns the standard fonts only.
 */
class Mesure {
  private readonly chasses = new Map<number, number>();
  private readonly crenages = new Map<number, number>();
  private readonly mots = new Map<string, number>();
  readonly decoupes = new Map<string, string[]>();
  readonly reduire: (texte: string) => string;
  private readonly crenee: boolean;

  constructor(private readonly police: PDFFont) {
    const regles = incorporees.get(police);
    this.reduire = regles?.reduire ?? reduireCaracteres;
    this.crenee = regles === undefined;
  }

  chasse(code: number): number {
    return retenir(this.chasses, code, () => this.police.widthOfTextAtSize(String.fromCharCode(code), 1000));
  }

  crenage(gauche: number, droite: number): number {
    if (!this.crenee) return 0;
    return retenir(
      this.crenages,
      gauche * 65536 + droite,
      () =>
        this.police.widthOfTextAtSize(String.fromCharCode(gauche, droite), 1000) -
        this.chasse(gauche) -
        this.chasse(droite),
    );
  }

  /** A text of reduced characters; the sum the library itself makes (widths and kerning). */
  mot(texte: string): number {
    return retenir(this.mots, texte, () => {
      let unites = 0;
      for (let i = 0; i < texte.length; i += 1) {
        const code = texte.charCodeAt(i);
        unites += this.chasse(code) + (i > 0 ? this.crenage(texte.charCodeAt(i - 1), code) : 0);
      }
      return unites;
    });
  }
}

const mesures = new WeakMap<PDFFont, Mesure>();
const mesureDe = (police: PDFFont) => retenir(mesures, police, () => new Mesure(police));

/**
 * The lines of a value set in `police` at `taille` within `largeurMax`: a line break always starts
 * a line, words go on a line while it fits, a word wider than the width breaks between characters,
 * and an empty text or line gives one empty line. The result is never empty; callers must not
 * change it (the same text in the same place gives the same list).
 */
export function decouperTexte(valeur: unknown, police: PDFFont, taille: number, largeurMax: number): string[] {
  const mesure = mesureDe(police);
  const texte = enTexte(valeur);
  return retenir(mesure.decoupes, `${taille};${largeurMax};${texte}`, () =>
    decouper(texte, mesure, taille / 1000, largeurMax),
  );
}

function decouper(texte: string, mesure: Mesure, echelle: number, largeurMax: number): string[] {
  // The library's width of a text is its units times `echelle` (the size / 1000): compared so here.
  const lignes: string[] = [];
  for (const brute of texte.split(/\r?\n/)) {
    let courante = '';
    let unites = 0;
    const fermer = () => {
      lignes.push(courante);
      courante = '';
      unites = 0;
    };
    for (const mot of mesure.reduire(brute).split(' ')) {
      if (mot === '') continue;
      const candidat =
        courante === ''
          ? mesure.mot(mot)
          : unites +
            mesure.crenage(courante.charCodeAt(courante.length - 1), ESPACE) +
            mesure.chasse(ESPACE) +
            mesure.crenage(ESPACE, mot.charCodeAt(0)) +
            mesure.mot(mot);
      if (candidat * echelle <= largeurMax) {
        courante = courante === '' ? mot : `${courante} ${mot}`;
        unites = candidat;
        continue;
      }
      if (courante !== '') fermer();
      for (let i = 0; i < mot.length; i += 1) {
        const code = mot.charCodeAt(i);
        const avec =
          courante === ''
            ? mesure.chasse(code)
            : unites + mesure.crenage(courante.charCodeAt(courante.length - 1), code) + mesure.chasse(code);
        if (courante !== '' && avec * echelle > largeurMax) {
          fermer();
          courante = mot[i];
          unites = mesure.chasse(code);
        } else {
          courante += mot[i];
          unites = avec;
        }
      }
    }
    fermer();
  }
  return lignes;
}

// --- Drawing

/** A page, and the operator that selects a font of its resources at a size. */
interface Feuille {
  page: PDFPage;
  polices(police: Police, taille: number): PDFOperator;
}

interface Texte {
  x: number;
  y: number;
  ligne: string;
}

type Police = 'regulier' | 'gras';

/**
 * The drawing operations of one document. A long report repeats the same few colours, places
 * and cell texts page after page: their operators and numbers are made once and reused.
 */
class Dessin {
  private readonly nombres = new Map<number, PDFNumber>();
  private readonly matrices = new Map<string, PDFOperator>();
  private readonly couleurs = new Map<Couleur, PDFOperator>();
  private readonly encodes: Record<Police, Map<string, PDFHexString>> = { regulier: new Map(), gras: new Map() };
  private readonly debut = beginText();
  private readonly fin = endText();
  private readonly remplir = fill();
  private readonly tracer = stroke();
  private readonly couleurFilet = setStrokingRgbColor(FILET[0], FILET[1], FILET[2]);

  constructor(readonly polices: Record<Police, PDFFont>) {}

  private nombre(valeur: number): PDFNumber {
    return retenir(this.nombres, valeur, () => PDFNumber.of(valeur));
  }

  private remplissage(c: Couleur): PDFOperator {
    return retenir(this.couleurs, c, () => setFillingRgbColor(c[0], c[1], c[2]));
  }

  private matrice(x: number, y: number): PDFOperator {
    return retenir(this.matrices, `${x};${y}`, () => {
      const [un, zero] = [this.nombre(1), this.nombre(0)];
      return setTextMatrix(un, zero, zero, un, this.nombre(x), this.nombre(y));
    });
  }

  private encode(nom: Police, ligne: string): PDFHexString {
    const police = this.polices[nom];
    return retenir(this.encodes[nom], ligne, () => incorporees.get(police)?.encoder(ligne) ?? police.encodeText(ligne));
  }

  rectangle(feuille: Feuille, x: number, y: number, largeur: number, hauteur: number, c: Couleur) {
    const n = (v: number) => this.nombre(v);
    feuille.page.pushOperators(this.remplissage(c), rectangle(n(x), n(y), n(largeur), n(hauteur)), this.remplir);
  }

  filet(feuille: Feuille, y: number, epaisseur: number) {
    feuille.page.pushOperators(
      this.couleurFilet,
      setLineWidth(this.nombre(epaisseur)),
      moveTo(this.nombre(MARGE), this.nombre(y)),
      lineTo(this.nombre(MARGE + LARGEUR_UTILE), this.nombre(y)),
      this.tracer,
    );
  }

  /** Several lines in one font, size and colour, as one text object. */
  textes(feuille: Feuille, police: Police, taille: number, c: Couleur, lignes: readonly Texte[]) {
    const operateurs: PDFOperator[] = [this.debut, feuille.polices(police, taille), this.remplissage(c)];
    for (const { x, y, ligne } of lignes) operateurs.push(this.matrice(x, y), showText(this.encode(police, ligne)));
    operateurs.push(this.fin);
    feuille.page.pushOperators(...operateurs);
  }
}

export interface Rapport {
  titre: string;
  sousTitre: string;
  entetes: readonly string[];
  lignes: readonly (readonly Cellule[])[];
  resume: readonly string[];
}

/** Every text of the document that comes from the data or the clock. */
function* textesDuRapport(rapport: Rapport, heure: string): Generator<unknown> {
  yield rapport.titre;
  yield rapport.sousTitre;
  yield heure;
  yield* rapport.entetes;
  yield* rapport.resume;
  for (const rangee of rapport.lignes) yield* rangee.slice(0, Math.max(1, rapport.entetes.length));
}

/** The whole document, built in memory; `maintenant` is the generation time of every footer. */
export async function construirePdf(rapport: Rapport, maintenant: Date): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  doc.setTitle(rapport.titre);
  doc.setAuthor('TIVORO Quorel');
  doc.setSubject('Rapport agricole généré hors connexion');
  const heure = maintenant.toLocaleString('fr-FR');
  const { regulier, gras } = tientEnHelvetica(textesDuRapport(rapport, heure))
    ? { regulier: await doc.embedFont(StandardFonts.Helvetica), gras: await doc.embedFont(StandardFonts.HelveticaBold) }
    : await policesEtendues(doc);
  const dessin = new Dessin({ regulier, gras });

  const colonnes = Math.max(1, rapport.entetes.length);
  const largeurColonne = (LARGEUR_UTILE - ECART_COLONNES * (colonnes - 1)) / colonnes;
  const largeurTexte = largeurColonne - 2 * RETRAIT_CELLULE;
  const taille = colonnes >= 8 ? 8 : 9;
  const pas = taille + 3;
  const xColonne = Array.from(
    { length: colonnes },
    (_, c) => MARGE + c * (largeurColonne + ECART_COLONNES) + RETRAIT_CELLULE,
  );

  const lignesTitre = decouperTexte(rapport.titre, gras, 16, LARGEUR_TITRE).slice(0, 2);
  const [ligneSousTitre] = decouperTexte(rapport.sousTitre, regulier, 9, LARGEUR_TITRE);
  const entetes = xColonne.map((_, c) => decouperTexte(rapport.entetes[c], gras, taille, largeurTexte));
  const hauteurEntetes = Math.max(27, Math.max(...entetes.map((l) => l.length)) * pas + 12);

  /** The lines of cells side by side, from the top of their row or band. */
  const place = (cellules: readonly string[][], haut: number): Texte[] =>
    cellules.flatMap((lignes, c) =>
      lignes.flatMap((ligne, n) => (ligne === '' ? [] : [{ x: xColonne[c], y: haut - 12 - n * pas, ligne }])),
    );

  const feuilles: Feuille[] = [];
  let curseur = 0;

  function nouvellePage(): Feuille {
    const page = doc.addPage([LARGEUR_PAGE, HAUTEUR_PAGE]);
    const cles = {
      regulier: page.node.newFontDictionary(regulier.name, regulier.ref),
      gras: page.node.newFontDictionary(gras.name, gras.ref),
    };
    const selections = new Map<string, PDFOperator>();
    const feuille: Feuille = {
      page,
      polices: (police, tailleTexte) =>
        retenir(selections, `${police}${tailleTexte}`, () => setFontAndSize(cles[police], tailleTexte)),
    };
    feuilles.push(feuille);
    dessin.rectangle(feuille, MARGE, HAUTEUR_PAGE - 79, LARGEUR_UTILE, 3, ACCENT);
    dessin.textes(feuille, 'gras', 20, ACCENT, [{ x: MARGE, y: HAUTEUR_PAGE - 44, ligne: 'TIVORO' }]);
    const titre = lignesTitre.map((ligne, n) => ({ x: 171, y: HAUTEUR_PAGE - 38 - n * 18, ligne }));
    dessin.textes(feuille, 'gras', 16, ENCRE, titre);
    dessin.textes(feuille, 'regulier', 9, DISCRET, [{ x: 171, y: HAUTEUR_PAGE - 69, ligne: ligneSousTitre }]);
    curseur = HAUTEUR_PAGE - 100;
    return feuille;
  }

  function enTeteTableau(feuille: Feuille) {
    dessin.rectangle(feuille, MARGE, curseur - hauteurEntetes, LARGEUR_UTILE, hauteurEntetes, ACCENT);
    dessin.textes(feuille, 'gras', taille, BLANC, place(entetes, curseur));
    curseur -= hauteurEntetes;
  }

  let feuille = nouvellePage();

  for (const ligneResume of rapport.resume) {
    const lignes = decouperTexte(ligneResume, gras, 9, LARGEUR_UTILE - 18);
    const hauteur = lignes.length * 12 + 8;
    if (curseur - hauteur < BAS_RESUME) feuille = nouvellePage();
    dessin.rectangle(feuille, MARGE, curseur - hauteur, LARGEUR_UTILE, hauteur, PALE);
    const haut = curseur;
    dessin.textes(
      feuille,
      'gras',
      9,
      ENCRE,
      lignes.map((ligne, n) => ({ x: MARGE + 9, y: haut - 13 - n * 12, ligne })),
    );
    curseur -= hauteur + 5;
  }

  curseur -= 8;
  enTeteTableau(feuille);

  const rangees = rapport.lignes.length > 0 ? rapport.lignes : [['Aucune donnée enregistrée']];
  for (let index = 0; index < rangees.length; index += 1) {
    const rangee = rangees[index];
    const cellules = xColonne.map((_, c) => decouperTexte(rangee[c], regulier, taille, largeurTexte));
    const hauteur = Math.max(25, Math.max(...cellules.map((l) => l.length)) * pas + 12);
    if (hauteur > LIGNE_LA_PLUS_HAUTE) throw new Error(LIGNE_TROP_HAUTE);
    if (curseur - hauteur < BAS_LIGNE) {
      feuille = nouvellePage();
      enTeteTableau(feuille);
    }
    dessin.rectangle(feuille, MARGE, curseur - hauteur, LARGEUR_UTILE, hauteur, index % 2 === 0 ? BLANC : PALE);
    dessin.filet(feuille, curseur - hauteur, 0.5);
    dessin.textes(feuille, 'regulier', taille, ENCRE, place(cellules, curseur));
    curseur -= hauteur;
  }

  const pied = `TIVORO Quorel v${versionApplication.version} - Rapport hors connexion - ${mesureDe(regulier).reduire(heure)}`;
  feuilles.forEach((f, n) => {
    dessin.filet(f, 38, 0.7);
    dessin.textes(f, 'regulier', 8, DISCRET, [{ x: MARGE, y: 23, ligne: pied }]);
    const numero = `${n + 1} / ${feuilles.length}`;
    dessin.textes(f, 'regulier', 8, DISCRET, [{ x: LARGEUR_PAGE - MARGE - 30, y: 23, ligne: numero }]);
  });

  return doc.save();
}

// --- Sending

const TAILLE_TRANCHE = 8192;

/** Standard Base64 of the bytes, turned into one character per byte 8,192 bytes at a time. */
export function enBase64(octets: Uint8Array): string {
  const tranches: string[] = [];
  for (let debut = 0; debut < octets.length; debut += TAILLE_TRANCHE) {
    tranches.push(String.fromCharCode(...octets.subarray(debut, debut + TAILLE_TRANCHE)));
  }
  return btoa(tranches.join(''));
}

/** The name the host stores the PDF under, chosen from the title; the general report's otherwise. */
export function nomFichierPdf(titre: string): string {
  const fichiers: FichiersRapport =
    Object.values(FICHIERS_RAPPORTS).find((f) => f.titrePdf === titre) ?? FICHIERS_RAPPORTS.general;
  return `${fichiers.racine}.pdf`;
}

/** Builds the PDF, has the host store and open it, and says in an alert how it went. Never rejects. */
export async function exporterRapportPdf(
  titre: string,
  sousTitre: string,
  entetes: readonly string[],
  lignes: readonly (readonly Cellule[])[],
  resume: readonly string[] = [],
): Promise<void> {
  try {
    const octets = await construirePdf({ titre, sousTitre, entetes, lignes, resume }, new Date());
    const enregistre = await invoquer('save_report_pdf', {
      filename: nomFichierPdf(titre),
      contentB64: enBase64(octets),
    });
    alerterPdfEnregistre(enregistre);
  } catch (erreur) {
    alerterEchecPdf(erreur);
  }
}
