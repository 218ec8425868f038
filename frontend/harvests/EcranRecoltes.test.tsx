import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Racine } from '../kit/racine';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';
import { useEcranRecoltes } from './useEcranRecoltes';
import { RacineDeTest } from '../kit/RacineDeTest';

const producteurs = [
  { id: 'p2', code: 'PRO-0002', nom: 'Issa', prenom: 'Mariama' },
  { id: 'p1', code: 'PRO-0001', nom: 'Moussa', prenom: 'Abdou' },
];
const exploitations = [
  { id: 'e1', code: 'EXP-0001', nom: 'Ferme de Kollo', producteurId: 'p1' },
  { id: 'e2', code: 'EXP-0002', nom: 'Ferme de Say', producteurId: 'p2' },
  { id: 'e3', code: 'EXP-0003', nom: 'Jardin de Say', producteurId: 'p2' },
];
const parcelles = [
  { id: 'pa1', code: 'PAR-0001', nom: 'Champ nord', exploitationId: 'e2', statut: 'Active' },
  { id: 'pa2', code: 'PAR-0002', nom: 'Champ sud', exploitationId: 'e2', statut: 'Inactive' },
];
const cultures = [
  { id: 'c1', code: 'CUL-0001', culture: 'Mil', parcelleId: 'pa1' },
  { id: 'c2', code: 'CUL-0002', culture: 'Sorgho', parcelleId: 'pa1' },
];
const recolte = (champs: Record<string, unknown> = {}) => ({
  producteurId: 'p1',
  exploitationId: 'e1',
  culture: 'Mil',
  parcelleId: '',
  cultureId: '',
  dateRecolte: '2026-02-20',
  quantite: 2.5,
  unite: 'tonnes',
  prixVente: 150,
  observations: '',
  id: 'r1',
  code: 'REC-0001',
  createdAt: '2026-02-20T09:00:00.000Z',
  ...champs,
});

function Vue({ racine }: { racine: Racine }) {
  const ecran = useEcranRecoltes(racine);
  return (
    <>
      {ecran.ecran()}
      {ecran.dialogues()}
    </>
  );
}

let stockage: StockageDeTest;
function ouvrir(registres: Record<string, unknown> = {}) {
  const textes = Object.fromEntries(
    Object.entries(registres).map(([cle, valeur]) => [
      cle,
      typeof valeur === 'string' ? valeur : JSON.stringify(valeur),
    ]),
  );
  stockage = installerStockageDeTest({
    'tivoro-producteurs-v1': JSON.stringify(producteurs),
    'tivoro-exploitations-v1': JSON.stringify(exploitations),
    ...textes,
  });
  render(<RacineDeTest rendre={(racine) => <Vue racine={racine} />} />);
  return userEvent.setup();
}
const stocke = (cle: string): unknown => JSON.parse(stockage.donnees.get(cle) ?? 'null');
const toast = () => screen.queryByRole('status')?.textContent ?? '';
const dialogue = () => within(screen.getByRole('dialog'));

beforeEach(() => vi.spyOn(window, 'confirm').mockReturnValue(true));
afterEach(() => {
  cleanup();
  installerStockage(null);
  vi.restoreAllMocks();
});

describe('the harvest dialog', () => {
  it('without producers or farms, warns and cannot be submitted', async () => {
    const user = ouvrir({ 'tivoro-producteurs-v1': [] });
    await user.click(screen.getByRole('button', { name: '+ Nouvelle récolte' }));
    expect(
      dialogue().getByText('Créez au moins un producteur et une exploitation avant d’enregistrer une récolte.'),
    ).toBeTruthy();
    expect(dialogue().getByRole('button', { name: 'Créer la récolte' })).toHaveProperty('disabled', true);
  });

  it('offers the parcels and crops read from storage on opening, narrowed as choices change', async () => {
    const user = ouvrir({ 'tivoro-parcelles-v1': parcelles, 'tivoro-cultures-v1': cultures });
    await user.click(screen.getByRole('button', { name: '+ Nouvelle récolte' }));
    const producteur = dialogue().getByLabelText('Producteur') as HTMLSelectElement;
    const exploitation = dialogue().getByLabelText('Exploitation') as HTMLSelectElement;
    const parcelle = dialogue().getByLabelText('Parcelle liée (facultatif)') as HTMLSelectElement;
    const enregistree = dialogue().getByLabelText('Culture enregistrée (facultatif)') as HTMLSelectElement;

    expect(producteur.value).toBe('p2');
    expect(exploitation.value).toBe('e2');
    expect([...parcelle.options].map((o) => o.text)).toEqual(['Aucune liaison', 'PAR-0001 · Champ nord']);
    expect(enregistree.disabled).toBe(true);

    await user.selectOptions(parcelle, 'pa1');
    expect(enregistree.disabled).toBe(false);
    expect([...enregistree.options].map((o) => o.text)).toEqual(['Aucune liaison', 'CUL-0001 · Mil']);
    await user.selectOptions(enregistree, 'c1');

    await user.selectOptions(dialogue().getByLabelText('Culture'), 'Sorgho');
    expect(enregistree.value).toBe('');
    expect([...enregistree.options].map((o) => o.text)).toEqual(['Aucune liaison', 'CUL-0002 · Sorgho']);

    await user.selectOptions(exploitation, 'e3');
    expect(parcelle.value).toBe('');
    await user.selectOptions(producteur, 'p1');
    expect(exploitation.value).toBe('e1');
    expect([...exploitation.options].map((o) => o.value)).toEqual(['', 'e1']);
  });

  it('saves a new harvest with its links and shows it in the table', async () => {
    const user = ouvrir({ 'tivoro-parcelles-v1': parcelles, 'tivoro-cultures-v1': cultures });
    await user.click(screen.getByRole('button', { name: '+ Nouvelle récolte' }));
    await user.selectOptions(dialogue().getByLabelText('Parcelle liée (facultatif)'), 'pa1');
    await user.selectOptions(dialogue().getByLabelText('Culture enregistrée (facultatif)'), 'c1');
    fireEvent.change(dialogue().getByLabelText('Quantité'), { target: { value: '120.5' } });
    await user.click(dialogue().getByRole('button', { name: 'Créer la récolte' }));

    expect(toast()).toBe('✓ Récolte enregistrée');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(stocke('tivoro-recoltes-v1')).toMatchObject([
      {
        producteurId: 'p2',
        exploitationId: 'e2',
        parcelleId: 'pa1',
        cultureId: 'c1',
        quantite: 120.5,
        code: 'REC-0001',
      },
    ]);
    expect(screen.getByRole('cell', { name: 'Mariama Issa' })).toBeTruthy();
  });

  it('offers a stored unit outside the list first, as stored, and an edit keeps it', async () => {
    const user = ouvrir({ 'tivoro-recoltes-v1': [recolte({ unite: 'quintaux' })] });
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    const unite = dialogue().getByLabelText('Unité') as HTMLSelectElement;
    expect(unite.value).toBe('quintaux');
    expect([...unite.options].map((o) => o.value)).toEqual(['quintaux', 'kg', 'tonnes', 'sacs']);
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(toast()).toBe('✓ Récolte modifiée');
    expect(stocke('tivoro-recoltes-v1')).toMatchObject([{ id: 'r1', unite: 'quintaux' }]);
  });

  it('refuses a quantity of 0 with the check message and keeps the dialog open', async () => {
    const user = ouvrir();
    await user.click(screen.getByRole('button', { name: '+ Nouvelle récolte' }));
    await user.click(dialogue().getByRole('button', { name: 'Créer la récolte' }));
    expect(toast()).toBe('Récolte invalide : contrôlez les quantités et le rattachement producteur/exploitation');
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(stockage.donnees.has('tivoro-recoltes-v1')).toBe(false);
  });

  it('refuses a harvest checked against a farms register that could not be read', async () => {
    const user = ouvrir({ 'tivoro-exploitations-v1': '[{"id":"e1"' });
    await user.click(screen.getByRole('button', { name: '+ Nouvelle récolte' }));
    fireEvent.change(dialogue().getByLabelText('Quantité'), { target: { value: '10' } });
    fireEvent.submit(dialogue().getByRole('button', { name: 'Créer la récolte' }).closest('form') as HTMLFormElement);
    expect(toast()).toBe('Registre illisible : modification refusée pour protéger les données enregistrées.');
    expect(stockage.donnees.has('tivoro-recoltes-v1')).toBe(false);
  });

  it('shows no success when storage refuses the harvest list, and keeps the dialog', async () => {
    const user = ouvrir();
    stockage.refuser.add('tivoro-recoltes-v1');
    await user.click(screen.getByRole('button', { name: '+ Nouvelle récolte' }));
    fireEvent.change(dialogue().getByLabelText('Quantité'), { target: { value: '10' } });
    await user.click(dialogue().getByRole('button', { name: 'Créer la récolte' }));
    expect(toast()).toBe("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(screen.getByText('Aucune récolte enregistrée')).toBeTruthy();
  });
});

describe('the harvest table', () => {
  it('enters a harvest into stock once, then locks it', async () => {
    const user = ouvrir({ 'tivoro-recoltes-v1': [recolte()] });
    await user.click(screen.getByRole('button', { name: '+ Entrer en stock' }));

    expect(window.confirm).toHaveBeenCalledWith(
      'Entrer 2.5 tonnes de REC-0001 dans un nouveau lot de stock ? Cette opération est irréversible.',
    );
    expect(toast()).toBe('✓ Entrée en stock STK-0001 enregistrée');
    expect(screen.getByText('✓ STK-0001')).toBeTruthy();
    expect(screen.queryByRole('button', { name: '+ Entrer en stock' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Modifier' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Supprimer' })).toHaveProperty('disabled', true);
    expect(stocke('tivoro-stocks-v1')).toHaveLength(1);
    expect(stocke('tivoro-stock-movements-v1')).toHaveLength(1);
    expect(stocke('tivoro-recoltes-entrees-stock-v1')).toHaveLength(1);
    expect(stocke('tivoro-recoltes-v1')).toEqual([recolte()]);
  });

  it('does nothing when the confirmation is declined', async () => {
    vi.mocked(window.confirm).mockReturnValue(false);
    const user = ouvrir({ 'tivoro-recoltes-v1': [recolte()] });
    await user.click(screen.getByRole('button', { name: '+ Entrer en stock' }));
    expect(stockage.donnees.has('tivoro-stocks-v1')).toBe(false);
    expect(toast()).toBe('');
  });

  it('tells the user when the stock register cannot be read, and writes nothing', async () => {
    const user = ouvrir({ 'tivoro-recoltes-v1': [recolte()], 'tivoro-stocks-v1': 'texte abîmé' });
    await user.click(screen.getByRole('button', { name: '+ Entrer en stock' }));
    expect(toast()).toBe('Registre des stocks illisible : ne pas poursuivre');
    expect(stockage.donnees.get('tivoro-stocks-v1')).toBe('texte abîmé');
    expect(stockage.donnees.has('tivoro-recoltes-journal-stock-v1')).toBe(false);
  });

  it('shows the incomplete-entry message, not a success, when a write fails midway', async () => {
    const user = ouvrir({ 'tivoro-recoltes-v1': [recolte()] });
    stockage.refuser.add('tivoro-stock-movements-v1');
    await user.click(screen.getByRole('button', { name: '+ Entrer en stock' }));
    expect(toast()).toBe('Enregistrement incomplet : ne recommencez pas, redémarrez pour reprise');
    expect(screen.getByRole('button', { name: '+ Entrer en stock' })).toBeTruthy();
    await user.click(screen.getByRole('button', { name: '+ Entrer en stock' }));
    expect(toast()).toBe('Opération précédente en attente : redémarrez TIVORO');
  });

  it('keeps the harvest of a pending entry locked until the restart that completes it', async () => {
    const user = ouvrir({ 'tivoro-recoltes-v1': [recolte()] });
    stockage.refuser.add('tivoro-recoltes-entrees-stock-v1');
    await user.click(screen.getByRole('button', { name: '+ Entrer en stock' }));
    expect(toast()).toBe('Enregistrement incomplet : ne recommencez pas, redémarrez pour reprise');
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    expect(toast()).toBe('Opération précédente en attente : redémarrez TIVORO');
    expect(screen.queryByRole('dialog')).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Supprimer définitivement' }));
    expect(toast()).toBe('Opération précédente en attente : redémarrez TIVORO');
    expect(JSON.parse(stockage.donnees.get('tivoro-recoltes-v1') ?? 'null')).toEqual([recolte()]);
  });

  it('says nothing was recorded when the journal itself cannot be stored, and lets the user try again', async () => {
    const user = ouvrir({ 'tivoro-recoltes-v1': [recolte()] });
    stockage.refuser.add('tivoro-recoltes-journal-stock-v1');
    await user.click(screen.getByRole('button', { name: '+ Entrer en stock' }));
    expect(toast()).toBe(
      "Entrée en stock impossible : rien n’a été enregistré. Vérifiez l'espace disponible, puis réessayez.",
    );
    stockage.refuser.clear();
    await user.click(screen.getByRole('button', { name: '+ Entrer en stock' }));
    expect(toast()).toBe('✓ Entrée en stock STK-0001 enregistrée');
  });

  it('keeps the entry button of a harvest in bags disabled, with its reason', () => {
    ouvrir({ 'tivoro-recoltes-v1': [recolte({ unite: 'sacs' })] });
    const bouton = screen.getByRole('button', { name: '+ Entrer en stock' });
    expect(bouton).toHaveProperty('disabled', true);
    expect(bouton.getAttribute('title')).toBe('Pesée requise : kg ou tonnes');
  });

  it('deletes a harvest after confirmation', async () => {
    const user = ouvrir({ 'tivoro-recoltes-v1': [recolte()] });
    await user.click(screen.getByRole('button', { name: 'Supprimer' }));
    const confirmation = within(screen.getByRole('alertdialog'));
    expect(confirmation.getByText('REC-0001 · Mil')).toBeTruthy();
    await user.click(confirmation.getByRole('button', { name: 'Supprimer définitivement' }));
    expect(toast()).toBe('✓ Récolte supprimée');
    expect(stocke('tivoro-recoltes-v1')).toEqual([]);
  });

  it('refuses to edit a harvest whose parcel became inactive until the link is dropped', async () => {
    const user = ouvrir({
      'tivoro-recoltes-v1': [recolte({ producteurId: 'p2', exploitationId: 'e2', parcelleId: 'pa2' })],
      'tivoro-parcelles-v1': parcelles,
    });
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(toast()).toBe("Parcelle absente, inactive ou incompatible avec l'exploitation");
    await user.selectOptions(dialogue().getByLabelText('Parcelle liée (facultatif)'), '');
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer les modifications' }));
    expect(toast()).toBe('✓ Récolte modifiée');
    expect(stocke('tivoro-recoltes-v1')).toMatchObject([{ id: 'r1', code: 'REC-0001', parcelleId: '' }]);
  });

  it('searches the stored date and shows "Aucun résultat" when nothing matches', async () => {
    const user = ouvrir({ 'tivoro-recoltes-v1': [recolte()] });
    const recherche = screen.getByPlaceholderText('Rechercher par code, culture, producteur, exploitation…');
    await user.type(recherche, '2026-02');
    expect(screen.getByText('REC-0001')).toBeTruthy();
    await user.type(recherche, '-21');
    expect(screen.getByText('Aucun résultat')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Réinitialiser' }));
    expect(screen.getByText('REC-0001')).toBeTruthy();
  });
});
