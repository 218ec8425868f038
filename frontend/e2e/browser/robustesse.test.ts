// Stored registers written by hand, by an older version or by a restore may hold anything: the
// window opens every module over them and writes nothing back.
import { describe, expect, it } from 'vitest';
import { browserSuite, openModule, readStorage } from './harness';

const suite = browserSuite();

// In every register: an element that is not a record, a record whose name is an object, and a
// record without an id.
const insolites = (champs: Record<string, unknown>) =>
  JSON.stringify([null, { ...champs, id: 'objet', nom: { texte: 'Moussa' } }, { ...champs, code: 'X-0009' }]);

const STOCKAGE: Record<string, string> = {
  'tivoro-producteurs-v1': insolites({ prenom: 'Issa', statut: 'Actif', sexe: 'Homme' }),
  'tivoro-exploitations-v1': insolites({ producteurId: 'objet', superficie: 2, statut: 'Active' }),
  'tivoro-parcelles-v1': insolites({ exploitationId: 'objet', superficie: 1, statut: 'Active' }),
  'tivoro-cultures-v1': insolites({ culture: 'Mil', parcelle: 'A', campagne: '2026' }),
  'tivoro-recoltes-v1': insolites({ culture: 'Mil', quantite: 5, unite: 'kg', prixVente: 100 }),
  'tivoro-recoltes-entrees-stock-v1': JSON.stringify([null, { recolteId: { a: 1 }, stockCode: 'STK-0001' }]),
  'tivoro-stocks-v1': insolites({ produit: 'Mil', categorie: 'Intrant', quantite: 3, unite: 'kg', seuilAlerte: 5 }),
  'tivoro-stock-movements-v1': insolites({ stockId: 'objet', produit: { p: 1 }, type: 'Entrée', quantite: 1 }),
  'tivoro-finances-v1': insolites({ type: 'Recette', montant: 500, libelle: { l: 1 } }),
  'tivoro-commercialisation-clients-v1': insolites({ telephone: '' }),
  'tivoro-commercialisation-ventes-v1': insolites({ client: 'Alpha', total: 100 }),
  'tivoro-commercialisation-encaissements-v1': insolites({ montant: 100 }),
  'tivoro-utilisateurs-v1': insolites({ prenom: 'Awa', identifiant: 'awa', statut: 'Actif' }),
};

// Every register holding a JSON object instead of a list: none of them stops the start-up.
const OBJETS: Record<string, string> = Object.fromEntries(Object.keys(STOCKAGE).map((cle) => [cle, '{"a":1}']));

describe.each([
  { cas: 'elements of every kind', stocke: STOCKAGE },
  { cas: 'a JSON object', stocke: OBJETS },
])('registers holding $cas', ({ stocke }) => {
  it('open every module and the dashboard, and leave local storage byte for byte as it was', async () => {
    const { page } = await suite.open(stocke);
    const erreurs: string[] = [];
    page.on('pageerror', (erreur) => erreurs.push(erreur.message));
    const menu = page.getByRole('navigation', { name: 'Modules TIVORO' });
    await menu.waitFor();
    await page.getByRole('heading', { name: /Bonjour/ }).waitFor();
    const libelles = await menu
      .getByRole('button')
      .evaluateAll((boutons) => boutons.map((b) => b.querySelector('strong')?.textContent ?? ''));
    for (const libelle of [...libelles, 'Tableau de bord']) {
      await openModule(page, libelle);
      expect(await page.getByText('a rencontré une erreur').count(), libelle).toBe(0);
    }
    expect(erreurs).toEqual([]);
    expect(await readStorage(page)).toEqual(stocke);
  });
});
