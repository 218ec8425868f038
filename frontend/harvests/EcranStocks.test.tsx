import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import type { Racine } from '../kit/racine';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';
import { useEcranStocks } from './useEcranStocks';
import { RacineDeTest } from '../kit/RacineDeTest';
import { articleDeTest as article } from '../data/articleDeTest';

const STOCKS = 'tivoro-stocks-v1';
const MOUVEMENTS = 'tivoro-stock-movements-v1';

function Vue({ racine, ecran }: { racine: Racine; ecran: 'stocks' | 'intrants' }) {
  const stocks = useEcranStocks(racine);
  return (
    <>
      {ecran === 'stocks' ? stocks.ecran() : stocks.ecranIntrants()}
      {stocks.dialogues()}
    </>
  );
}

let stockage: StockageDeTest;
function ouvrir(registres: Record<string, unknown> = {}, ecran: 'stocks' | 'intrants' = 'stocks') {
  stockage = installerStockageDeTest(
    Object.fromEntries(
      Object.entries(registres).map(([cle, valeur]) => [
        cle,
        typeof valeur === 'string' ? valeur : JSON.stringify(valeur),
      ]),
    ),
  );
  render(<RacineDeTest rendre={(racine) => <Vue racine={racine} ecran={ecran} />} />);
  return userEvent.setup();
}
const stocke = (cle: string): unknown => JSON.parse(stockage.donnees.get(cle) ?? 'null');
const toast = () => screen.queryByRole('status')?.textContent ?? '';
const dialogue = () => within(screen.getByRole('dialog'));
const nombre = (libelle: string, valeur: string) =>
  fireEvent.change(dialogue().getByLabelText(libelle), { target: { value: valeur } });

async function mouvement(
  user: ReturnType<typeof userEvent.setup>,
  type: string,
  quantite: string,
  motif = 'Inventaire',
) {
  await user.click(screen.getByRole('button', { name: /^(Mouvement|Entrée \/ sortie)$/ }));
  await user.selectOptions(dialogue().getByLabelText('Opération'), type);
  nombre(type === 'Ajustement' ? 'Nouveau solde' : 'Quantité', quantite);
  fireEvent.change(dialogue().getByLabelText('Motif obligatoire'), { target: { value: motif } });
  await user.click(dialogue().getByRole('button', { name: 'Enregistrer le mouvement' }));
}

afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('stock articles', () => {
  it('creates an article of 25 kg with its "Stock initial" movement, which forbids its deletion', async () => {
    const user = ouvrir();
    await user.click(screen.getByRole('button', { name: '+ Nouveau stock' }));
    nombre('Quantité initiale (modifications via « Mouvement »)', '25');
    await user.click(dialogue().getByRole('button', { name: 'Créer le stock' }));

    expect(toast()).toBe('✓ Article créé');
    expect(stocke(STOCKS)).toMatchObject([{ produit: 'Mil', quantite: 25, code: 'STK-0001' }]);
    expect(stocke(MOUVEMENTS)).toMatchObject([
      { type: 'Entrée', quantite: 25, avant: 0, apres: 25, motif: 'Stock initial' },
    ]);
    expect(screen.getByText('Historique des mouvements (1)')).toBeTruthy();

    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Supprimer définitivement' }));
    expect(toast()).toBe('Suppression refusée : cet article possède un historique');
    expect(stocke(STOCKS)).toHaveLength(1);
  });

  it('deletes an article that never moved', async () => {
    const user = ouvrir({ [STOCKS]: [article({ quantite: 0 })] });
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    expect(within(screen.getByRole('alertdialog')).getByText('STK-0001 · Mil')).toBeTruthy();
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Supprimer définitivement' }));
    expect(toast()).toBe('✓ Article supprimé');
    expect(stocke(STOCKS)).toEqual([]);
  });

  it('keeps the balance and the unit when editing', async () => {
    const user = ouvrir({ [STOCKS]: [article()] });
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    const quantite = dialogue().getByLabelText(
      'Quantité initiale (modifications via « Mouvement »)',
    ) as HTMLInputElement;
    expect(quantite.disabled).toBe(true);
    expect(quantite.value).toBe('10');

    await user.selectOptions(dialogue().getByLabelText('Unité'), 'tonnes');
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(toast()).toBe(
      'Changement d’unité interdit : créez une nouvelle fiche pour éviter une incohérence d’historique.',
    );
    expect(stocke(STOCKS)).toEqual([article()]);

    await user.selectOptions(dialogue().getByLabelText('Unité'), 'kg');
    await user.clear(dialogue().getByLabelText('Produit'));
    await user.type(dialogue().getByLabelText('Produit'), 'Mil local');
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(toast()).toBe('✓ Fiche article modifiée');
    expect(stocke(STOCKS)).toEqual([article({ produit: 'Mil local' })]);
  });

  it('refuses a deletion checked against a movements register that could not be read', async () => {
    const user = ouvrir({ [STOCKS]: [article({ quantite: 25 })], [MOUVEMENTS]: 'pas du JSON' });
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Supprimer définitivement' }));
    expect(toast()).toBe('Registre illisible : modification refusée pour protéger les données enregistrées.');
    expect(stocke(STOCKS)).toEqual([article({ quantite: 25 })]);
    expect(stockage.donnees.get(MOUVEMENTS)).toBe('pas du JSON');
  });

  it('edits and deletes one record among several that have no id, keeping the others as stored', async () => {
    const sansId = (produit: string) => {
      const { id: _id, ...reste } = article({ produit, quantite: 0 });
      return reste;
    };
    const user = ouvrir({ [STOCKS]: [sansId('Mil'), null, sansId('Riz'), sansId('Sorgho')] });
    const ligne = (produit: string) => screen.getByText(produit).closest('tr') as HTMLElement;
    await user.click(within(ligne('Riz')).getByRole('button', { name: 'Modifier' }));
    await user.clear(dialogue().getByLabelText('Produit'));
    await user.type(dialogue().getByLabelText('Produit'), 'Riz paddy');
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(stocke(STOCKS)).toEqual([sansId('Mil'), null, sansId('Riz paddy'), sansId('Sorgho')]);
    await user.click(within(ligne('Sorgho')).getByRole('button', { name: 'Supprimer' }));
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Supprimer définitivement' }));
    expect(stocke(STOCKS)).toEqual([sansId('Mil'), null, sansId('Riz paddy')]);
  });

  it('refuses new articles and movements while an entry into stock waits for its replay', async () => {
    const user = ouvrir({
      [STOCKS]: [article()],
      'tivoro-recoltes-journal-stock-v1': '{"posting":{"recolteId":"r1"}}',
    });
    await user.click(screen.getByRole('button', { name: '+ Nouveau stock' }));
    await user.click(dialogue().getByRole('button', { name: 'Créer le stock' }));
    expect(toast()).toBe('Opération précédente en attente : redémarrez TIVORO');
    await user.click(dialogue().getByRole('button', { name: 'Annuler' }));
    await mouvement(user, 'Entrée', '5');
    expect(toast()).toBe('Opération précédente en attente : redémarrez TIVORO');
    expect(stocke(STOCKS)).toEqual([article()]);
    expect(stockage.donnees.has(MOUVEMENTS)).toBe(false);
  });

  it('refuses to change a register that was unreadable when loaded, and says so', async () => {
    const user = ouvrir({ [STOCKS]: '{"abîmé": true}' });
    await user.click(screen.getByRole('button', { name: '+ Nouveau stock' }));
    await user.click(dialogue().getByRole('button', { name: 'Créer le stock' }));
    expect(toast()).toBe('Registre illisible : modification refusée pour protéger les données enregistrées.');
    expect(stockage.donnees.get(STOCKS)).toBe('{"abîmé": true}');
    expect(screen.getByRole('dialog')).toBeTruthy();
  });
});

describe('movements', () => {
  it('takes out in full a balance reached through decimals: 0.3 in, 0.1 out, then 0.2 out', async () => {
    const user = ouvrir({ [STOCKS]: [article({ quantite: 0 })] });
    await mouvement(user, 'Entrée', '0.3');
    await mouvement(user, 'Sortie', '0.1');
    expect(screen.getByRole('cell', { name: '0,2 kg' })).toBeTruthy();
    await mouvement(user, 'Sortie', '0.2');
    expect(toast()).toBe('✓ Mouvement enregistré');
    expect(stocke(STOCKS)).toMatchObject([{ quantite: 0 }]);
    expect((stocke(MOUVEMENTS) as Array<{ apres: number }>).map((m) => m.apres)).toEqual([0, 0.2, 0.3]);
  });

  it('takes a quantity typed with a decimal comma', async () => {
    const user = ouvrir({ [STOCKS]: [article()] });
    await mouvement(user, 'Sortie', '0,5');
    expect(toast()).toBe('✓ Mouvement enregistré');
    expect(stocke(MOUVEMENTS)).toMatchObject([{ type: 'Sortie', quantite: 0.5, avant: 10, apres: 9.5 }]);
  });

  it.each([
    { type: 'Sortie', quantite: '10.01', motif: 'Vente', message: 'Mouvement refusé : stock insuffisant ou invalide' },
    { type: 'Entrée', quantite: '0', motif: '  ', message: 'Quantité invalide' },
    { type: 'Entrée', quantite: '5', motif: '  ', message: 'Indiquez le motif du mouvement' },
  ])(
    'refuses $type $quantite with "$message", the dialog open and nothing stored',
    async ({ type, quantite, motif, message }) => {
      const user = ouvrir({ [STOCKS]: [article()] });
      await mouvement(user, type, quantite, motif);
      expect(toast()).toBe(message);
      expect(screen.getByRole('dialog')).toBeTruthy();
      expect(stocke(STOCKS)).toEqual([article()]);
      expect(stockage.donnees.has(MOUVEMENTS)).toBe(false);
    },
  );

  it('shows no success and keeps both lists when storage refuses the movement', async () => {
    const user = ouvrir({ [STOCKS]: [article()] });
    stockage.refuser.add(MOUVEMENTS);
    await mouvement(user, 'Sortie', '4');
    expect(toast()).toBe("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(screen.getByText('Aucun mouvement enregistré.')).toBeTruthy();
    expect(screen.getAllByText('10 kg').length).toBeGreaterThan(0);
  });

  it('leaves both keys byte for byte as stored when storage refuses the movement', async () => {
    // Spaced as no writer of this program spaces it: only the stored text itself can be put back.
    const user = ouvrir({ [STOCKS]: `[ ${JSON.stringify(article())} , null ]` });
    stockage.refuser.add(MOUVEMENTS);
    const avant = stockage.instantane();
    await mouvement(user, 'Sortie', '4');
    expect(toast()).toBe("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
    expect(stockage.instantane()).toEqual(avant);
  });

  it('moves the alert count and badge of the inputs with the threshold rule', async () => {
    const user = ouvrir({ [STOCKS]: [article({ categorie: 'Intrant', seuilAlerte: 5, quantite: 6 })] }, 'intrants');
    const alertes = () =>
      screen.getByText('au seuil ou en dessous').parentElement?.querySelector('strong')?.textContent;
    expect(alertes()).toBe('0');
    expect(screen.getByText('Disponible')).toBeTruthy();
    await mouvement(user, 'Sortie', '1');
    expect(alertes()).toBe('1');
    expect(screen.getByText('À réapprovisionner')).toBeTruthy();
  });
});

describe('the inputs screen', () => {
  it('counts as inputs only the category spelt exactly "Intrant"', () => {
    ouvrir({ [STOCKS]: [article({ categorie: 'intrant' })] }, 'intrants');
    expect(screen.getByText('Aucun intrant enregistré')).toBeTruthy();
  });

  it('creates an input shown with its movement, and loses it when its category changes', async () => {
    const user = ouvrir({ [STOCKS]: [article()] }, 'intrants');
    await user.click(screen.getByRole('button', { name: '+ Nouvel intrant' }));
    expect((dialogue().getByLabelText('Produit') as HTMLInputElement).value).toBe('');
    expect((dialogue().getByLabelText('Catégorie') as HTMLSelectElement).value).toBe('Intrant');
    await user.type(dialogue().getByLabelText('Produit'), 'Engrais NPK');
    nombre('Quantité initiale (modifications via « Mouvement »)', '50');
    await user.click(dialogue().getByRole('button', { name: 'Créer le stock' }));

    expect(screen.getByText('Engrais NPK')).toBeTruthy();
    expect(screen.getByText('Historique des intrants (1)')).toBeTruthy();
    expect(screen.getAllByRole('cell', { name: '50 kg' })).toHaveLength(2);
    expect(screen.queryByText('Mil')).toBeNull();

    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    await user.selectOptions(dialogue().getByLabelText('Catégorie'), 'Autre');
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(screen.getByText('Aucun intrant enregistré')).toBeTruthy();
    expect(screen.getByText("Aucun mouvement d'intrant enregistré.")).toBeTruthy();
  });
});
