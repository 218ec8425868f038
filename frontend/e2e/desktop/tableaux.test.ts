// The register tables in the real window, at its default size and at its smallest: every column
// of a table lies within its panel or is reached by the table's own sideways scroll, whose bar is in
// view as soon as the table's box is, however long the register; the header row stays on top. The
// producers' table, which scrolls with the page, has a copy of its sideways bar at the bottom of the
// view instead. On the operations screens, a table's width never pushes the entry forms beside it
// out of the window.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DesktopApp } from './harness';

const code = (prefixe: string, n: number) => `${prefixe}-${String(n).padStart(4, '0')}`;
const serie = <T>(nombre: number, faire: (i: number) => T) => Array.from({ length: nombre }, (_, i) => faire(i));

const REGISTRES = {
  // Long enough to be drawn a window of rows at a time, and many windows tall.
  'tivoro-producteurs-v1': serie(300, (i) => ({
    id: `p${i}`,
    code: code('PRO', 300 - i),
    prenom: 'Aïcha',
    nom: `Garba ${i}`,
    telephone: '+227 90 00 00 00',
    region: 'Tillabéri',
    commune: 'Kollo',
    village: 'Karma',
    production: 'Céréales',
    statut: 'Actif',
  })),
  'tivoro-exploitations-v1': serie(40, (i) => ({
    id: `e${i}`,
    code: code('EXP', 40 - i),
    nom: `Exploitation Garba ${i}`,
    producteurId: 'p0',
    type: 'Individuelle',
    region: 'Tillabéri',
    commune: 'Kollo',
    village: 'Karma',
    superficie: 2.5,
    orientation: 'Céréales',
    statut: 'Active',
  })),
  'tivoro-parcelles-v1': serie(40, (i) => ({
    id: `pa${i}`,
    code: code('PAR', 40 - i),
    nom: `Parcelle ${i}`,
    exploitationId: 'e0',
    superficie: 1.5,
    region: 'Tillabéri',
    commune: 'Kollo',
    village: 'Karma',
    latitude: '13.5',
    longitude: '2.1',
    statut: 'Active',
    observations: '',
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt: '2026-01-01T00:00:00.000Z',
  })),
  'tivoro-finances-v1': serie(40, (i) => ({
    id: `f${i}`,
    code: code('FIN', 40 - i),
    type: i % 2 ? 'Dépense' : 'Recette',
    dateOperation: '2026-03-01',
    libelle: `Opération ${i}`,
    categorie: 'Intrants',
    montant: 1_250_000 + i,
    modePaiement: 'Espèces',
    observations: '',
  })),
  'tivoro-recoltes-v1': serie(40, (i) => ({
    id: `r${i}`,
    code: code('REC', 40 - i),
    culture: 'Mil',
    producteurId: 'p0',
    exploitationId: 'e0',
    dateRecolte: '2026-02-20',
    quantite: 100 + i,
    unite: 'kg',
    prixVente: 150,
  })),
  // The operations registers, a few rows each, long enough texts: the staff register stays empty,
  // its table drawn with its headings alone.
  'tivoro-formations-v1': serie(6, (i) => ({
    id: `fo${i}`,
    theme: `Techniques de compostage et de fertilisation organique ${i}`,
    formateur: 'Mariama Sani Abdou',
    lieu: 'Centre de formation agricole de Kollo',
    dateDebut: '2026-06-15',
    dateFin: '2026-06-17',
    statut: 'Planifiée',
  })),
  'tivoro-logistique-v1': serie(6, (i) => ({
    date: '2026-06-15',
    reference: `BL-2026-${String(i).padStart(3, '0')}`,
    produit: 'Mil décortiqué',
    quantite: '2 500 kg',
    origine: 'Magasin de Kollo',
    destination: 'Marché de Niamey',
    transporteur: 'Transports Garba',
    statut: 'En cours',
    observations: 'Livraison groupée des coopératives du département',
    id: `li${i}`,
  })),
  'tivoro-transformation-v1': serie(6, (i) => ({
    date: '2026-06-15',
    reference: `TR-2026-${String(i).padStart(3, '0')}`,
    matiere: 'Mangue fraîche',
    produitFini: 'Mangue séchée',
    quantiteEntree: '100',
    quantiteSortie: '25',
    unite: 'kg',
    atelier: 'Unité de transformation de Kollo',
    responsable: "Chef d'atelier",
    statut: 'En cours',
    observations: '',
    id: `tr${i}`,
  })),
  'tivoro-stocks-v1': serie(40, (i) => ({
    id: `s${i}`,
    code: code('STK', 40 - i),
    produit: 'Mil',
    categorie: 'Céréales',
    quantite: 100,
    unite: 'kg',
    emplacement: 'Magasin de Kollo',
    seuilAlerte: 10,
  })),
};

interface Mesure {
  fenetre: { largeur: number; hauteur: number; largeurPage: number };
  boite: { gauche: number; droite: number; haut: number; bas: number };
  panneau: { droite: number };
  defileEnHauteur: boolean;
  derniereColonne: { texte: string; droite: number };
  enteteApresDefilement: number;
  ligneAuMilieu: string;
}

// In the page: brings the first table's box to the top of the view, scrolls it to its right end
// and halfway down, and reads where things then lie.
const MESURER = `
  const done = arguments[arguments.length - 1];
  const image = () => new Promise((fini) => requestAnimationFrame(() => requestAnimationFrame(fini)));
  (async () => {
    const boite = document.querySelector('.tableWrap');
    window.scrollTo(0, window.scrollY + boite.getBoundingClientRect().top - 10);
    await image();
    const r = boite.getBoundingClientRect();
    const entetes = [...boite.querySelectorAll('thead th')];
    boite.scrollLeft = boite.scrollWidth;
    boite.scrollTop = (boite.scrollHeight - boite.clientHeight) / 2;
    await image();
    await image();
    const derniere = entetes[entetes.length - 1];
    const milieu = document.elementFromPoint(r.left + 20, r.top + r.height / 2)?.closest('tr');
    return {
      fenetre: { largeur: innerWidth, hauteur: innerHeight, largeurPage: document.documentElement.scrollWidth },
      boite: { gauche: r.left, droite: r.right, haut: r.top, bas: r.bottom },
      panneau: { droite: boite.closest('.panel').getBoundingClientRect().right },
      defileEnHauteur: boite.scrollHeight > boite.clientHeight,
      derniereColonne: { texte: derniere.textContent, droite: derniere.getBoundingClientRect().right },
      enteteApresDefilement: entetes[0].getBoundingClientRect().top - r.top,
      ligneAuMilieu: milieu?.querySelector('td')?.textContent ?? '',
    };
  })().then(done, (e) => done(String(e)));`;

interface MesureProducteurs {
  fenetre: { largeur: number; hauteur: number; largeurPage: number };
  basPage: number;
  boite: { gauche: number; droite: number };
  panneau: { droite: number };
  barre: { visible: boolean; dessus: boolean; gauche: number; droite: number; bas: number };
  avant: { droite: number };
  apres: { texte: string; gauche: number; droite: number };
  retour: number;
  ligneEnBas: string;
}

// In the page: brings the producers' table to the top of the view, reads where its sideways bar
// lies, scrolls the bar to its right end and back to its start, and reads the last column each time.
const MESURER_PRODUCTEURS = `
  const done = arguments[arguments.length - 1];
  const image = () => new Promise((fini) => requestAnimationFrame(() => requestAnimationFrame(fini)));
  (async () => {
    const boite = document.querySelector('.producerTablePanel .tableWrap');
    window.scrollTo(0, window.scrollY + boite.getBoundingClientRect().top - 10);
    await image();
    const r = boite.getBoundingClientRect();
    const barre = document.querySelector('.producerTablePanel .barreLaterale');
    const b = barre.getBoundingClientRect();
    const derniere = [...boite.querySelectorAll('thead th')].at(-1);
    const avant = derniere.getBoundingClientRect();
    const dessus = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2) === barre;
    const defilementPage = window.scrollY;
    barre.scrollLeft = barre.scrollWidth;
    await image();
    await image();
    const apres = derniere.getBoundingClientRect();
    const ligne = document.elementFromPoint(r.left + 20, (barre.hidden ? innerHeight : b.top) - 20)?.closest('tr');
    const pageImmobile = window.scrollY === defilementPage;
    barre.scrollLeft = 0;
    await image();
    await image();
    return {
      fenetre: { largeur: innerWidth, hauteur: innerHeight, largeurPage: document.documentElement.scrollWidth },
      basPage: document.documentElement.scrollHeight - window.scrollY,
      boite: { gauche: r.left, droite: r.right },
      panneau: { droite: boite.closest('.panel').getBoundingClientRect().right },
      barre: { visible: !barre.hidden && b.height > 0, dessus, gauche: b.left, droite: b.right, bas: b.bottom },
      avant: { droite: avant.right },
      apres: { texte: derniere.textContent, gauche: apres.left, droite: apres.right },
      retour: boite.scrollLeft,
      ligneEnBas: pageImmobile ? ligne?.querySelector('td')?.textContent ?? '' : 'page moved',
    };
  })().then(done, (e) => done(String(e)));`;

interface MesureOperations {
  fenetre: { largeur: number; hauteur: number; largeurPage: number };
  principale: { largeurVue: number; largeurContenu: number; droite: number };
  /** The labels of the entry forms that do not lie within the main area's width. */
  champsHorsVue: string[];
  champs: number;
  tableaux: { boite: { gauche: number; droite: number }; panneau: { droite: number }; derniere: number }[];
}

// In the page: where the fields of the entry forms of the screen and its tables lie, each table
// scrolled to its right end.
const MESURER_OPERATIONS = `
  const done = arguments[arguments.length - 1];
  const image = () => new Promise((fini) => requestAnimationFrame(() => requestAnimationFrame(fini)));
  (async () => {
    const principale = document.querySelector('main');
    const p = principale.getBoundingClientRect();
    const champs = [...principale.querySelectorAll('.panel label, .panel .formField')].filter(
      (champ) => !champ.closest('table') && champ.querySelector('input, select, textarea'),
    );
    const horsVue = champs
      .filter((champ) => {
        const r = champ.getBoundingClientRect();
        return r.left < p.left - 0.5 || r.right > Math.min(p.right, innerWidth) + 0.5;
      })
      .map((champ) => champ.textContent.trim());
    const boites = [...principale.querySelectorAll('.tableWrap')];
    for (const boite of boites) boite.scrollLeft = boite.scrollWidth;
    await image();
    await image();
    return {
      fenetre: { largeur: innerWidth, hauteur: innerHeight, largeurPage: document.documentElement.scrollWidth },
      principale: { largeurVue: principale.clientWidth, largeurContenu: principale.scrollWidth, droite: p.right },
      champsHorsVue: horsVue,
      champs: champs.length,
      tableaux: boites.map((boite) => {
        const r = boite.getBoundingClientRect();
        return {
          boite: { gauche: r.left, droite: r.right },
          panneau: { droite: boite.closest('.panel').getBoundingClientRect().right },
          derniere: [...boite.querySelectorAll('thead th')].at(-1).getBoundingClientRect().right,
        };
      }),
    };
  })().then(done, (e) => done(String(e)));`;

let app: DesktopApp;

/** Opens a module from the sidebar and waits for its table's first rows. */
async function ouvrir(module: string): Promise<void> {
  await app.openModule(module);
  await app.waitFor("return document.querySelector('.tableWrap tbody tr td') !== null;");
}

beforeAll(async () => {
  app = await DesktopApp.startWith(REGISTRES);
});
afterAll(async () => {
  await app?.close();
});

// The producers' table is apart: drawn a window of rows at a time, it scrolls with the page.
const ECRANS = [
  { module: 'Exploitations', derniere: 'Actions', code: /^EXP-\d{4}$/ },
  { module: 'Parcelles', derniere: 'Actions', code: /^PAR-\d{4}$/ },
  { module: 'Carte SIG', derniere: 'État GPS', code: /^PAR-\d{4}$/ },
  { module: 'Récoltes', derniere: 'Actions', code: /^REC-\d{4}$/ },
  { module: 'Stocks', derniere: 'Actions', code: /^STK-\d{4}$/ },
  { module: 'Finances', derniere: 'Actions', code: /^FIN-\d{4}$/ },
];

// The operations screens: a table with a minimum width (950 px for the trainings) or many columns
// (staff, even empty) above or below an entry form; the staff screen has two forms and two tables.
const OPERATIONS = [
  { module: 'Formations', tableaux: 1 },
  { module: 'Logistique', tableaux: 1 },
  { module: 'Transformation', tableaux: 1 },
  { module: 'Ressources humaines', tableaux: 2 },
];

// At 1440 px the producers' table (1040 px at least) fits its panel; at 1000 px it does not.
describe.each([
  { largeur: 1440, hauteur: 900, producteursDebordent: false },
  { largeur: 1000, hauteur: 700, producteursDebordent: true },
])('the register tables in a window of $largeur × $hauteur', ({ largeur, hauteur, producteursDebordent }) => {
  beforeAll(async () => {
    await app.setWindowSize(largeur, hauteur);
    await app.waitFor(`return innerWidth === ${largeur} && innerHeight === ${hauteur};`);
  });

  it.each(ECRANS)('$module: every column reachable, its sideways bar in view', async ({ module, derniere, code }) => {
    await ouvrir(module);
    const m = await app.executeAsync<Mesure>(MESURER);
    expect(m.fenetre).toEqual({ largeur, hauteur, largeurPage: largeur });
    // The box lies within the window and its panel: what it does not show, it scrolls to.
    expect(m.boite.gauche).toBeGreaterThanOrEqual(0);
    expect(m.boite.droite).toBeLessThanOrEqual(Math.min(largeur, m.panneau.droite) + 0.5);
    // A register taller than the window scrolls inside the box, whose bottom edge (and sideways
    // bar) is in view with its top.
    expect(m.boite.bas).toBeLessThanOrEqual(hauteur);
    expect(m.defileEnHauteur).toBe(true);
    // Scrolled to its right end, the last column is inside the box; scrolled down, the headings
    // stay at its top, and the rows in view are drawn.
    expect(m.derniereColonne.texte).toBe(derniere);
    expect(m.derniereColonne.droite).toBeLessThanOrEqual(m.boite.droite + 0.5);
    expect(m.derniereColonne.droite).toBeGreaterThan(m.boite.gauche);
    expect(Math.abs(m.enteteApresDefilement)).toBeLessThanOrEqual(1);
    expect(m.ligneAuMilieu).toMatch(code);
  });

  it.each(OPERATIONS)(
    '$module: every field of its forms within the window, its tables scrolling in their box',
    async ({ module, tableaux }) => {
      await app.openModule(module);
      const m = await app.executeAsync<MesureOperations>(MESURER_OPERATIONS);
      expect(m.fenetre).toEqual({ largeur, hauteur, largeurPage: largeur });
      // The main area does not scroll sideways: what it holds is as wide as it shows.
      expect(m.principale.largeurContenu).toBe(m.principale.largeurVue);
      expect(m.principale.droite).toBeLessThanOrEqual(largeur);
      expect(m.champs).toBeGreaterThan(5);
      expect(m.champsHorsVue).toEqual([]);
      expect(m.tableaux).toHaveLength(tableaux);
      for (const t of m.tableaux) {
        expect(t.boite.gauche).toBeGreaterThanOrEqual(0);
        expect(t.boite.droite).toBeLessThanOrEqual(Math.min(largeur, t.panneau.droite) + 0.5);
        // Scrolled to its right end, the last column is inside the box.
        expect(t.derniere).toBeLessThanOrEqual(t.boite.droite + 0.5);
        expect(t.derniere).toBeGreaterThan(t.boite.gauche);
      }
    },
  );

  it('Producteurs: every column in view or reached by a sideways bar at the bottom of the view', async () => {
    await ouvrir('Producteurs');
    const m = await app.executeAsync<MesureProducteurs>(MESURER_PRODUCTEURS);
    expect(m.fenetre).toEqual({ largeur, hauteur, largeurPage: largeur });
    // The list runs far below the window: its end, where the box's own bar lies, is out of view.
    expect(m.basPage).toBeGreaterThan(hauteur * 5);
    expect(m.boite.droite).toBeLessThanOrEqual(Math.min(largeur, m.panneau.droite) + 0.5);
    expect(m.apres.texte).toBe('Actions');
    if (producteursDebordent) {
      // The bar lies across the box's width at the bottom of the window, on top of the rows.
      expect(m.barre).toMatchObject({ visible: true, dessus: true });
      expect(Math.abs(m.barre.bas - hauteur)).toBeLessThanOrEqual(1);
      expect(Math.abs(m.barre.gauche - m.boite.gauche)).toBeLessThanOrEqual(1);
      expect(Math.abs(m.barre.droite - m.boite.droite)).toBeLessThanOrEqual(1);
      // Before, the last column lies beyond the box's right edge; scrolled with the bar, inside
      // it; and the table follows the bar back.
      expect(m.avant.droite).toBeGreaterThan(m.boite.droite + 1);
    } else {
      // A table that fits has no bar to show.
      expect(m.barre.visible).toBe(false);
    }
    expect(m.apres.droite).toBeLessThanOrEqual(m.boite.droite + 0.5);
    expect(m.apres.gauche).toBeGreaterThanOrEqual(m.boite.gauche);
    expect(m.retour).toBe(0);
    // The rows in view are drawn, the page not moved by the sideways scroll.
    expect(m.ligneEnBas).toMatch(/^PRO-\d{4}$/);
  });
});
