// What a clerk reads in the real window: a display code on one line in the register tables, and
// every text of the screens in a colour that stands out from its background by 4.5:1 at least,
// except the colours the screens' own design names, which stay as named.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { producteurDeTest } from '../../data/producteurDeTest';
import { DesktopApp } from './harness';

const code = (prefixe: string, n: number) => `${prefixe}-${String(n).padStart(4, '0')}`;
const serie = <T>(nombre: number, faire: (i: number) => T) => Array.from({ length: nombre }, (_, i) => faire(i));

const REGISTRES = {
  'tivoro-producteurs-v1': serie(20, (i) =>
    producteurDeTest({
      id: `p${i}`,
      code: code('PRO', 20 - i),
      prenom: 'Aïchatou',
      nom: `Garba Souley ${i}`,
      telephone: '+227 90 00 00 00',
      village: 'Karma',
    }),
  ),
  'tivoro-commercialisation-clients-v1': serie(5, (i) => ({
    id: `c${i}`,
    code: code('CLI', i + 1),
    nom: `Coopérative des maraîchers de Kollo ${i}`,
    telephone: '+227 90 00 00 00',
    adresse: 'Quartier Plateau, Niamey',
    observations: 'Client régulier, livraisons mensuelles',
    createdAt: '2026-01-01T00:00:00.000Z',
  })),
  'tivoro-equipements-phase18-v1': [
    { code: 'EQP-0001', nom: 'Tracteur', categorie: 'Motorisation', etat: 'En panne', affectation: 'Kollo' },
  ],
  'tivoro-equipements-maintenance-phase18-v1': [
    { code: 'MNT-0001', equipementCode: 'EQP-0001', date: '2026-06-15', description: 'Vidange', statut: 'Prévue' },
  ],
  'tivoro-transformation-v1': [
    {
      date: '2026-06-15',
      reference: 'TR-2026-001',
      matiere: 'Mangue fraîche',
      produitFini: 'Mangue séchée',
      quantiteEntree: '100',
      quantiteSortie: '25',
      unite: 'kg',
      atelier: 'Kollo',
      responsable: 'Awa',
      statut: 'Terminée',
      observations: '',
      id: 't1',
    },
  ],
  'tivoro-sauvegarde-auto-active': 'non',
};

interface TexteTerne {
  texte: string;
  couleur: string;
  fond: string;
  contraste: number;
}

/**
 * Runs in the page: every text of the main area that is drawn, with its colour, the colour it lies
 * on and their contrast, for those under `seuil`. The background is made of the element's
 * ancestors' backgrounds up to the first opaque one, translucent colours and every stop of a
 * gradient laid over what is under them; the worst of a gradient's stops counts. Disabled controls
 * are left out, as the contrast rule does, and so are the elements that match `nommes`, whose
 * colours the design names.
 */
function textesTernes(seuil: number, nommes: string): TexteTerne[] {
  type Rvba = [number, number, number, number];
  const lire = (couleur: string): Rvba => {
    const n = couleur.match(/[\d.]+/g)?.map(Number) ?? [0, 0, 0, 0];
    return [n[0], n[1], n[2], n.length > 3 ? n[3] : 1];
  };
  const poser = ([r, v, b, a]: Rvba, [r2, v2, b2]: Rvba): Rvba => [
    r * a + r2 * (1 - a),
    v * a + v2 * (1 - a),
    b * a + b2 * (1 - a),
    1,
  ];
  const luminance = ([r, v, b]: Rvba) => {
    const canal = (c: number) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * canal(r) + 0.7152 * canal(v) + 0.0722 * canal(b);
  };
  const contrasteDe = (a: Rvba, b: Rvba) => {
    const [clair, sombre] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (clair + 0.05) / (sombre + 0.05);
  };
  const hex = (c: Rvba) =>
    '#' +
    c
      .slice(0, 3)
      .map((x) => Math.round(x).toString(16).padStart(2, '0'))
      .join('');
  const fondsDe = (element: Element): Rvba[] => {
    const couches: { couleur: Rvba; arrets: Rvba[] }[] = [];
    for (let e: Element | null = element; e; e = e.parentElement) {
      const style = getComputedStyle(e);
      const couleur = lire(style.backgroundColor);
      const arrets = style.backgroundImage.includes('gradient')
        ? (style.backgroundImage.match(/rgba?\([^)]*\)/g) ?? []).map(lire)
        : [];
      if (couleur[3] > 0 || arrets.length > 0) couches.push({ couleur, arrets });
      if (couleur[3] >= 1 || (arrets.length > 0 && arrets.every((a) => a[3] >= 1))) break;
    }
    let fonds: Rvba[] = [[255, 255, 255, 1]];
    for (const { couleur, arrets } of couches.reverse()) {
      const dessous = fonds.map((f) => poser(couleur, f));
      fonds = arrets.length > 0 ? dessous.flatMap((f) => arrets.map((a) => poser(a, f))) : dessous;
    }
    return fonds;
  };
  const ternes: TexteTerne[] = [];
  const parcours = document.createTreeWalker(document.querySelector('main') as Node, NodeFilter.SHOW_TEXT);
  for (let noeud = parcours.nextNode(); noeud; noeud = parcours.nextNode()) {
    const texte = noeud.textContent?.trim() ?? '';
    const element = noeud.parentElement;
    // Signs and pictures are not read as letters.
    if (!element || !/[\p{L}\p{N}]/u.test(texte)) continue;
    if (element.closest(`button:disabled, input:disabled, select:disabled, option, [hidden], ${nommes}`)) continue;
    const style = getComputedStyle(element);
    const r = element.getBoundingClientRect();
    if (style.visibility !== 'visible' || r.width === 0 || r.height === 0) continue;
    let opacite = 1;
    for (let e: Element | null = element; e; e = e.parentElement) opacite *= Number(getComputedStyle(e).opacity);
    const [rouge, vert, bleu, alpha] = lire(style.color);
    for (const fond of fondsDe(element)) {
      const couleur = poser([rouge, vert, bleu, alpha * opacite], fond);
      const contraste = contrasteDe(couleur, fond);
      if (contraste < seuil) {
        ternes.push({ texte, couleur: hex(couleur), fond: hex(fond), contraste: Math.round(contraste * 100) / 100 });
        break;
      }
    }
  }
  return ternes;
}

// The colours the design names for these lines, kept as named even where they stand out less: the
// eyebrow lines (the orange token) and the top bar's subtitle (the soft-text token), both on the
// page's background.
const COULEURS_NOMMEES = '.eyebrow, .topbar p';

let app: DesktopApp;

beforeAll(async () => {
  app = await DesktopApp.startWith(REGISTRES);
});
afterAll(async () => {
  await app?.close();
});

describe('what a clerk reads in the window', () => {
  it.each([
    { module: 'Producteurs', code: /^PRO-\d{4}$/ },
    { module: 'Commercialisation', code: /^CLI-\d{4}$/ },
  ])('$module: every display code of the tables on one line, at 1440 × 900', async ({ module, code: motif }) => {
    await app.setWindowSize(1440, 900);
    await app.waitFor('return innerWidth === 1440 && innerHeight === 900;');
    await app.openModule(module);
    await app.waitFor("return document.querySelector('.tableWrap tbody tr td') !== null;");
    const codes = await app.execute<{ texte: string; lignes: number }[]>(`
      return [...document.querySelectorAll('.tableWrap td:first-child > strong')].map((e) => {
        const plage = document.createRange();
        plage.selectNodeContents(e);
        const hauts = new Set([...plage.getClientRects()].map((r) => Math.round(r.top)));
        return { texte: e.textContent, lignes: hauts.size };
      });`);
    const attendus = codes.filter((c) => motif.test(c.texte));
    expect(attendus.length).toBeGreaterThanOrEqual(5);
    expect(attendus.filter((c) => c.lignes !== 1)).toEqual([]);
  });

  it.each(['Équipements', 'Qualité', 'Transformation', 'Conseiller Intelligent', 'Tableau national'])(
    '%s: every text stands out from its background by 4.5:1, but in the colours its design names',
    async (module) => {
      await app.openModule(module);
      const ternes = await app.run(textesTernes, 4.5, COULEURS_NOMMEES);
      expect(ternes).toEqual([]);
    },
  );
});
