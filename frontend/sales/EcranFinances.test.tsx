import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { installerStockage, lireRegistre } from '../data/storage';
import type { Encaissement } from '../data/typesCommerciaux';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';
import type { RacineComplete } from '../kit/racine';
import { RacineDeTest, type DirectsDeTest } from '../kit/RacineDeTest';
import { lireEncaissementsAvecEtat, reprendreJournalEncaissement } from './journalEncaissement';
import { useEcranFinances } from './useEcranFinances';

const FINANCES = 'tivoro-finances-v1';

const operation = (champs: Record<string, unknown>) => ({
  id: 'o',
  code: 'FIN-0001',
  createdAt: '2026-01-01T00:00:00.000Z',
  type: 'Dépense',
  dateOperation: '2026-01-15',
  libelle: 'Achat',
  categorie: 'Intrants',
  montant: 1000,
  modePaiement: 'Espèces',
  observations: '',
  ...champs,
});
const recette = operation({
  id: 'f-pay',
  code: 'FIN-0002',
  type: 'Recette',
  libelle: 'Encaissement REC-0001 · VTE-0001 · Alpha',
  categorie: 'Vente',
  montant: 25000,
});
const mainLevee = operation({
  id: 'f-main',
  code: 'FIN-0003',
  type: 'Recette',
  libelle: recette.libelle,
  montant: 500,
});
const engrais = operation({ id: 'f-eng', code: 'FIN-0001', libelle: 'Engrais', montant: 4000, observations: 'NPK' });
const paiement = { id: 'p1', code: 'REC-0001', venteId: 'v1', montant: 25000, financeId: 'f-pay' };

function Vue({ racine }: { racine: RacineComplete }) {
  const ecran = useEcranFinances(racine);
  return (
    <>
      {ecran.ecran()}
      {ecran.dialogues()}
    </>
  );
}

let stockage: StockageDeTest;
/** The payments as the start-up gives them: read after their pending journal is replayed. */
const encaissementsAuDemarrage = (): DirectsDeTest => {
  const encaissements = lireEncaissementsAvecEtat();
  return {
    registres: {
      clients: [],
      encaissements: encaissements.liste,
      parametresFiscaux: { pays: 'Niger', identifiantFiscal: '', taxes: [] },
    },
    illisibles: encaissements.illisible ? ['encaissements'] : [],
  };
};
function ouvrir(cles: Record<string, string> = {}, directs = encaissementsAuDemarrage) {
  stockage = installerStockageDeTest(cles);
  render(<RacineDeTest directs={directs} rendre={(racine) => <Vue racine={racine} />} />);
  return userEvent.setup({ delay: null });
}
const journal = (...operations: unknown[]) => ({
  [FINANCES]: JSON.stringify(operations),
  'tivoro-commercialisation-encaissements-v1': JSON.stringify([paiement]),
});
const stocke = (): Record<string, unknown>[] => JSON.parse(stockage.donnees.get(FINANCES) ?? 'null');
const toast = () => screen.queryByRole('status')?.textContent ?? '';
const dialogue = () => within(screen.getByRole('dialog'));
const espaces = (texte: string | null | undefined) => (texte ?? '').replace(/\s/g, ' ');
const chiffre = (label: string) =>
  espaces(screen.getByText(label, { selector: 'span' }).parentElement?.querySelector('strong')?.textContent);
const codes = () =>
  screen
    .getAllByRole('row')
    .slice(1)
    .map((ligne) => ligne.querySelector('strong')?.textContent);

afterEach(() => {
  cleanup();
  installerStockage(null);
});

describe('the finance journal', () => {
  it('with no entry shows its tiles at 0 and the empty state with its button', async () => {
    const user = ouvrir();
    expect(['Recettes', 'Dépenses', 'Solde', 'Opérations'].map(chiffre)).toEqual(['0 FCFA', '0 FCFA', '0 FCFA', '0']);
    expect(screen.getByRole('heading', { name: 'Aucune opération enregistrée' })).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Nouvelle opération' }));
    const panneau = screen.getByRole('dialog', { name: 'Nouvelle opération' });
    expect(within(panneau).getByText('MODULE FINANCES')).toBeTruthy();
    expect((within(panneau).getByLabelText('Date') as HTMLInputElement).value).toBe(
      new Date().toISOString().slice(0, 10),
    );
  });

  it('creates the next FIN entry first, then edits it in its place keeping id, code and creation time', async () => {
    const user = ouvrir(journal(engrais, null));
    await user.click(screen.getByRole('button', { name: '+ Nouvelle opération' }));
    await user.selectOptions(dialogue().getByLabelText('Type'), 'Recette');
    await user.type(dialogue().getByLabelText('Libellé'), 'Vente de mil');
    await user.selectOptions(dialogue().getByLabelText('Catégorie'), 'Vente');
    fireEvent.change(dialogue().getByLabelText('Montant (FCFA)'), { target: { value: '45000' } });
    await user.click(dialogue().getByRole('button', { name: 'Créer l’opération' }));
    expect(toast()).toBe('✓ Opération financière enregistrée');
    const creee = stocke()[0];
    expect(creee).toMatchObject({ code: 'FIN-0002', type: 'Recette', libelle: 'Vente de mil', montant: 45000 });
    expect(stocke().slice(1)).toEqual([engrais, null]);
    expect(codes()).toEqual(['FIN-0002', 'FIN-0001']);
    expect(chiffre('Solde')).toBe('41 000 FCFA');

    await user.click(within(screen.getByRole('row', { name: /FIN-0001/ })).getByRole('button', { name: 'Modifier' }));
    expect(screen.getByRole('dialog', { name: 'Modifier l’opération' })).toBeTruthy();
    fireEvent.change(dialogue().getByLabelText('Montant (FCFA)'), { target: { value: '' } });
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(toast()).toBe('✓ Opération financière modifiée');
    expect(stocke()).toEqual([creee, { ...engrais, montant: 0 }, null]);
  });

  it('numbers an entry made while a payment waits for its replay after that payment, so the replay repeats no code', async () => {
    // The payment was confirmed in this session, its income entry refused: the journal waits and
    // the screen's list does not hold that entry.
    const user = ouvrir(
      {
        [FINANCES]: JSON.stringify([engrais]),
        'tivoro-commercialisation-encaissements-v1': JSON.stringify([paiement]),
        'tivoro-encaissement-journal-16f1': JSON.stringify({ paiement, operation: recette }),
      },
      () => ({
        registres: {
          clients: [],
          encaissements: lireRegistre<Encaissement>('tivoro-commercialisation-encaissements-v1').liste,
          parametresFiscaux: { pays: 'Niger', identifiantFiscal: '', taxes: [] },
        },
        illisibles: [],
      }),
    );
    expect(codes()).toEqual(['FIN-0001']);
    await user.click(screen.getByRole('button', { name: '+ Nouvelle opération' }));
    await user.type(dialogue().getByLabelText('Libellé'), 'Transport');
    await user.click(dialogue().getByRole('button', { name: 'Créer l’opération' }));
    expect(toast()).toBe('✓ Opération financière enregistrée');
    expect(codes()).toEqual(['FIN-0003', 'FIN-0001']);

    // The next start replays the payment: three entries, three codes.
    reprendreJournalEncaissement();
    expect(stocke().map((entree) => entree.code)).toEqual(['FIN-0002', 'FIN-0003', 'FIN-0001']);
  });

  it('finds entries by code and words but not by amount, filters by type, and comes back on "Réinitialiser"', async () => {
    const user = ouvrir(journal(mainLevee, recette, engrais));
    const recherche = screen.getByLabelText('Rechercher une opération');
    await user.type(recherche, 'vente');
    expect(codes()).toEqual(['FIN-0002']);
    await user.clear(recherche);
    await user.type(recherche, 'ALPHA');
    expect(codes()).toEqual(['FIN-0003', 'FIN-0002']);
    await user.clear(recherche);
    await user.type(recherche, 'fin-0001');
    expect(codes()).toEqual(['FIN-0001']);
    await user.clear(recherche);
    await user.type(recherche, '4000');
    expect(screen.getByRole('heading', { name: 'Aucun résultat' })).toBeTruthy();
    expect(chiffre('Opérations')).toBe('3');
    await user.click(screen.getByRole('button', { name: 'Réinitialiser' }));
    await user.selectOptions(screen.getByLabelText('Type'), 'Dépense');
    expect(codes()).toEqual(['FIN-0001']);
    expect(chiffre('Recettes')).toBe('25 500 FCFA');
    await user.click(screen.getByRole('button', { name: 'Réinitialiser' }));
    expect(codes()).toEqual(['FIN-0003', 'FIN-0002', 'FIN-0001']);
    expect((screen.getByLabelText('Type') as HTMLSelectElement).value).toBe('Toutes');
  });

  it('protects the entry of a payment, not a hand-made one with the same wording', async () => {
    const user = ouvrir(journal(mainLevee, recette));
    const protegee = within(screen.getByRole('row', { name: /FIN-0002/ }));
    expect(protegee.getByRole('button', { name: 'Modifier' })).toHaveProperty('disabled', true);
    expect(protegee.getByRole('button', { name: 'Supprimer' })).toHaveProperty('disabled', true);
    const libre = within(screen.getByRole('row', { name: /FIN-0003/ }));
    await user.click(libre.getByRole('button', { name: 'Supprimer' }));
    const confirmation = screen.getByRole('alertdialog', { name: 'Supprimer cette opération ?' });
    expect(espaces(confirmation.querySelector('p')?.textContent)).toBe(
      'L’opération FIN-0003 · Encaissement REC-0001 · VTE-0001 · Alpha sera supprimée de cet ordinateur.',
    );
    await user.click(within(confirmation).getByRole('button', { name: 'Supprimer définitivement' }));
    expect(toast()).toBe('✓ Opération financière supprimée');
    expect(stocke()).toEqual([recette]);
  });

  it('refuses to edit or delete while the payments, which protect entries, cannot be read', async () => {
    const user = ouvrir({
      [FINANCES]: JSON.stringify([recette]),
      'tivoro-commercialisation-encaissements-v1': '{"pas":"une liste"}',
    });
    const avant = stockage.instantane();
    const ligne = () => within(screen.getByRole('row', { name: /FIN-0002/ }));
    await user.click(ligne().getByRole('button', { name: 'Modifier' }));
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(toast()).toBe('Registre illisible : modification refusée pour protéger les données enregistrées.');
    await user.click(dialogue().getByRole('button', { name: 'Annuler' }));
    await user.click(ligne().getByRole('button', { name: 'Supprimer' }));
    await user.click(screen.getByRole('button', { name: 'Supprimer définitivement' }));
    expect(toast()).toBe('Registre illisible : modification refusée pour protéger les données enregistrées.');
    expect(stockage.instantane()).toEqual(avant);
    await user.click(screen.getByRole('button', { name: 'Annuler' }));
    // A new entry checks nothing against the payments.
    await user.click(screen.getByRole('button', { name: '+ Nouvelle opération' }));
    await user.type(dialogue().getByLabelText('Libellé'), 'Transport');
    await user.click(dialogue().getByRole('button', { name: 'Créer l’opération' }));
    expect(toast()).toBe('✓ Opération financière enregistrée');
  });

  it.each([
    { cas: 'a register that is not JSON', texte: '[{"id":', refuser: false, message: 'Registre illisible' },
    {
      cas: 'a refused write',
      texte: JSON.stringify([engrais]),
      refuser: true,
      message: 'Sauvegarde locale impossible',
    },
  ])(
    'after $cas, keeps the dialog open, shows no success and leaves the stored text',
    async ({ texte, refuser, message }) => {
      const user = ouvrir({ [FINANCES]: texte });
      if (refuser) stockage.refuser.add(FINANCES);
      await user.click(screen.getByRole('button', { name: '+ Nouvelle opération' }));
      await user.type(dialogue().getByLabelText('Libellé'), 'Transport');
      await user.click(dialogue().getByRole('button', { name: 'Créer l’opération' }));
      expect(toast().startsWith(message)).toBe(true);
      expect(screen.getByRole('dialog', { name: 'Nouvelle opération' })).toBeTruthy();
      expect(stockage.donnees.get(FINANCES)).toBe(texte);
    },
  );
});
