// The fonts of a report that the standard fonts cannot draw: DejaVu Sans Condensed, regular and
// bold (free licence; Latin Extended, the African letters and IPA among much else; about as wide as
// Helvetica, so a report keeps about the same lines and pages), embedded as subsets of the glyphs
// drawn. A script of its own, loaded by the PDF writer for such a report only: the font engine and
// the two fonts are most of its size.
import fontkit from '@pdf-lib/fontkit';
import type { PDFDocument, PDFFont } from 'pdf-lib';
import regulier from 'dejavu-fonts-ttf/ttf/DejaVuSansCondensed.ttf?inline';
import gras from 'dejavu-fonts-ttf/ttf/DejaVuSansCondensed-Bold.ttf?inline';

// The writer draws each character's own glyph: no ligature, so that the library's measure of a
// text is the sum of its characters' widths, as the writer measures it.
const SANS_LIGATURES = { liga: false, clig: false, calt: false };

/** Both fonts embedded in `doc` (as data URLs of the TrueType files, which the library decodes). */
export async function incorporerPolicesEtendues(doc: PDFDocument): Promise<{ regulier: PDFFont; gras: PDFFont }> {
  doc.registerFontkit(fontkit);
  const options = { subset: true, features: SANS_LIGATURES };
  const [r, g] = await Promise.all([doc.embedFont(regulier, options), doc.embedFont(gras, options)]);
  return { regulier: r, gras: g };
}
