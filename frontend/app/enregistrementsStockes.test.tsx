// Records of every shape that a hand edit, an older version or another program may leave in
// storage, shown, chosen and edited through the whole window.
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';
import { VueApplication } from './VueApplication';
import { producteurDeTest } from '../data/producteurDeTest';

const CLES = {
  producteurs: 'tivoro-producteurs-v1',
  exploitations: 'tivoro-exploitations-v1',
  parcelles: 'tivoro-parcelles-v1',
  cultures: 'tivoro-cultures-v1',
  recoltes: 'tivoro-recoltes-v1',
  stocks: 'tivoro-stocks-v1',
};

const cree = { createdAt: '2026-01-05T08:00:00.000Z' };
// Further properties that no form edits: an object and a list.
const autres = { extra: { source: 'import', niveau: 2 }, liste: [1, 'deux'] };

// Issa Moussa of Gaya; `champs` may hold what no form would write (a null, a part left out).
const producteur = (champs: Record<string, unknown> = {}) => ({
  ...producteurDeTest({ region: 'Dosso', commune: 'Gaya', ...cree }),
  ...champs,
});
const exploitation = (champs: Record<string, unknown> = {}) => ({
  nom: 'Ferme Issa',
  producteurId: 'p1',
  type: 'Individuelle',
  region: 'Dosso',
  departement: '',
  commune: 'Gaya',
  village: '',
  superficie: 3,
  orientation: 'Céréales',
  statut: 'Active',
  id: 'e1',
  code: 'EXP-0001',
  ...cree,
  ...champs,
});
const parcelle = (champs: Record<string, unknown> = {}) => ({
  nom: 'Champ nord',
  exploitationId: 'e1',
  superficie: 2,
  region: 'Dosso',
  commune: 'Gaya',
  village: '',
  latitude: '',
  longitude: '',
  statut: 'Active',
  observations: '',
  id: 'pa1',
  code: 'PAR-0001',
  ...cree,
  updatedAt: cree.createdAt,
  ...champs,
});
const recolte = (champs: Record<string, unknown> = {}) => ({
  producteurId: 'p1',
  exploitationId: 'e1',
  culture: 'Mil',
  parcelleId: '',
  cultureId: '',
  dateRecolte: '2026-10-01',
  quantite: 100,
  unite: 'kg',
  prixVente: 200,
  observations: '',
  id: 'r1',
  code: 'REC-0001',
  ...cree,
  ...champs,
});
const article = (champs: Record<string, unknown> = {}) => ({
  produit: 'Mil',
  categorie: 'Récolte',
  quantite: 0,
  unite: 'kg',
  emplacement: '',
  seuilAlerte: 0,
  observations: '',
  id: 's1',
  code: 'STK-0001',
  ...cree,
  ...champs,
});

let stockage: StockageDeTest;

function demarrer(registres: Record<string, unknown[]>) {
  stockage = installerStockageDeTest(
    Object.fromEntries(Object.entries(registres).map(([cle, liste]) => [cle, JSON.stringify(liste)])),
  );
  const user = userEvent.setup({ delay: null });
  render(<VueApplication />);
  return user;
}

type Utilisateur = ReturnType<typeof userEvent.setup>;

async function ouvrirModule(user: Utilisateur, label: string) {
  const nav = screen.getByRole('navigation', { name: 'Modules TIVORO' });
  await user.click(within(nav).getByText(label).closest('button') as HTMLElement);
}

/** Opens the dialog of the module's first record; the separate screens come on their own script. */
async function modifier(user: Utilisateur, module: string, titre: string) {
  await ouvrirModule(user, module);
  await user.click((await screen.findAllByRole('button', { name: 'Modifier' }))[0]);
  return screen.getByRole('dialog', { name: titre });
}

const stocke = (cle: string) => JSON.parse(stockage.donnees.get(cle) ?? 'null') as Record<string, unknown>[];
const INTERDITS = /\bundefined\b|\bnull\b|\bNaN\b|\[object Object\]/;
const panneauErreur = () => screen.queryByText(/a rencontré une erreur/);

afterEach(() => {
  cleanup();
  installerStockage(null);
});

// The registers whose screen edits records, each with what it needs around it.
const REGISTRES = [
  {
    module: 'Producteurs',
    cle: CLES.producteurs,
    titre: 'Modifier le producteur',
    enregistrer: 'Enregistrer les modifications',
    fabrique: producteur,
    autour: {},
    champ: 'Village',
    propriete: 'village',
    choix: ['sexe', 'categorieAge', 'production', 'statut'],
  },
  {
    module: 'Exploitations',
    cle: CLES.exploitations,
    titre: 'Modifier l’exploitation',
    enregistrer: 'Enregistrer les modifications',
    fabrique: exploitation,
    autour: { [CLES.producteurs]: [producteur()] },
    champ: 'Village',
    propriete: 'village',
    choix: ['producteurId', 'type', 'orientation', 'statut'],
  },
  {
    module: 'Parcelles',
    cle: CLES.parcelles,
    titre: 'Modifier la parcelle',
    enregistrer: 'Enregistrer',
    fabrique: parcelle,
    autour: { [CLES.producteurs]: [producteur()], [CLES.exploitations]: [exploitation()] },
    champ: 'Village',
    propriete: 'village',
    choix: ['exploitationId', 'statut'],
  },
  {
    module: 'Récoltes',
    cle: CLES.recoltes,
    titre: 'Modifier la récolte',
    enregistrer: 'Enregistrer les modifications',
    fabrique: recolte,
    autour: { [CLES.producteurs]: [producteur()], [CLES.exploitations]: [exploitation()] },
    champ: 'Observations',
    propriete: 'observations',
    choix: ['producteurId', 'exploitationId', 'culture', 'parcelleId', 'cultureId', 'unite'],
  },
  {
    module: 'Stocks',
    cle: CLES.stocks,
    titre: 'Modifier le stock',
    enregistrer: 'Enregistrer les modifications',
    fabrique: article,
    autour: {},
    champ: 'Emplacement',
    propriete: 'emplacement',
    choix: ['categorie', 'unite'],
  },
];

describe('an edit writes back what the form does not change as it was stored', () => {
  it.each(REGISTRES)('$module', async ({ module, cle, titre, enregistrer, fabrique, autour, champ, propriete }) => {
    const avant = { ...fabrique(), ...autres };
    const user = demarrer({ ...autour, [cle]: [avant] });
    const dialogue = await modifier(user, module, titre);
    await user.type(within(dialogue).getByLabelText(champ), 'Tounga');
    await user.click(within(dialogue).getByRole('button', { name: enregistrer }));
    const [apres] = stocke(cle);
    const horodate = 'updatedAt' in avant ? { updatedAt: expect.any(String) as unknown } : {};
    expect(apres).toEqual({ ...avant, [propriete]: 'Tounga', ...horodate });
    expect(Object.keys(apres)).toEqual(Object.keys(avant));
    // What the screen shows of the edited record is still its text.
    expect(document.body.textContent).not.toMatch(INTERDITS);
  });

  it('keeps them through a second edit of the same record', async () => {
    const avant = { ...producteur(), ...autres };
    const user = demarrer({ [CLES.producteurs]: [avant] });
    for (const village of ['Tounga', 'Bana']) {
      const dialogue = await modifier(user, 'Producteurs', 'Modifier le producteur');
      await user.clear(within(dialogue).getByLabelText('Village'));
      await user.type(within(dialogue).getByLabelText('Village'), village);
      await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer les modifications' }));
    }
    expect(stocke(CLES.producteurs)).toEqual([{ ...avant, village: 'Bana' }]);
  });
});

describe('a choice field holding another kind of value', () => {
  // Every choice field of the record at once holds the value.
  const cas = REGISTRES.flatMap((registre) =>
    [null, 7, { code: 'x' }].map((valeur) => ({ ...registre, valeur, nom: JSON.stringify(valeur) })),
  );
  it.each(cas)(
    '$module: $nom in $choix opens the dialog',
    async ({ module, cle, titre, fabrique, autour, choix, valeur }) => {
      const champs = Object.fromEntries(choix.map((champ) => [champ, valeur]));
      const user = demarrer({ ...autour, [cle]: [fabrique(champs)] });
      const dialogue = await modifier(user, module, titre);
      expect(panneauErreur()).toBeNull();
      expect(dialogue.textContent).not.toMatch(INTERDITS);
    },
  );

  it.each([
    { module: 'Stocks', cle: CLES.stocks, fabrique: article, champ: 'unite', titre: 'Modifier le stock' },
    { module: 'Stocks', cle: CLES.stocks, fabrique: article, champ: 'categorie', titre: 'Modifier le stock' },
    { module: 'Récoltes', cle: CLES.recoltes, fabrique: recolte, champ: 'unite', titre: 'Modifier la récolte' },
  ])(
    '$module: a null $champ stays null through an edit of another field',
    async ({ module, cle, fabrique, champ, titre }) => {
      const avant = fabrique({ [champ]: null });
      const user = demarrer({
        [CLES.producteurs]: [producteur()],
        [CLES.exploitations]: [exploitation()],
        [cle]: [avant],
      });
      const dialogue = await modifier(user, module, titre);
      await user.type(within(dialogue).getByLabelText('Observations'), 'vu');
      await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer les modifications' }));
      expect(stocke(cle)).toEqual([{ ...avant, observations: 'vu' }]);
    },
  );
});

describe('names with missing parts', () => {
  const sansNoms = {
    [CLES.producteurs]: [
      producteur({ prenom: undefined }),
      producteur({ id: 'p2', code: 'PRO-0002', prenom: 'Awa', nom: null }),
    ],
    [CLES.exploitations]: [exploitation({ nom: undefined }), exploitation({ id: 'e2', code: undefined, nom: 'Koné' })],
    [CLES.parcelles]: [parcelle({ code: undefined })],
    [CLES.cultures]: [
      {
        id: 'c1',
        culture: 'Mil',
        parcelle: 'Champ nord',
        parcelleId: 'pa1',
        campagne: '2026',
        superficie: 1,
        statut: 'En cours',
      },
    ],
    [CLES.recoltes]: [recolte({ parcelleId: 'pa1' })],
  };
  const options = (dialogue: HTMLElement) =>
    within(dialogue)
      .getAllByRole('option')
      .map((o) => o.textContent);

  it.each([
    {
      module: 'Exploitations',
      titre: 'Modifier l’exploitation',
      offertes: ['PRO-0001 ·  Moussa', 'PRO-0002 · Awa '],
    },
    { module: 'Parcelles', titre: 'Modifier la parcelle', offertes: ['EXP-0001 · ', ' · Koné'] },
    {
      module: 'Récoltes',
      titre: 'Modifier la récolte',
      offertes: ['PRO-0001 ·  Moussa', 'PRO-0002 · Awa ', 'EXP-0001 · ', ' · Koné', ' · Champ nord', ' · Mil'],
    },
    { module: 'Cultures', titre: 'Modifier la culture', offertes: [' · Champ nord'] },
  ])('the $module dialog shows them empty', async ({ module, titre, offertes }) => {
    const user = demarrer(sansNoms);
    const dialogue = await modifier(user, module, titre);
    expect(options(dialogue)).toEqual(expect.arrayContaining(offertes));
    expect(document.body.textContent).not.toMatch(INTERDITS);
  });
});
