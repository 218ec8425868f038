import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';
import type { RacineComplete } from '../kit/racine';
import { RacineDeTest, type DirectsDeTest } from '../kit/RacineDeTest';
import { lireClientsAvecEtat } from './commercialisation.store';
import { chargerParametresFiscaux } from './fiscalite.store';
import { lireEncaissementsAvecEtat } from './journalEncaissement';
import { useEcranCommercialisation } from './useEcranCommercialisation';
import { articleDeTest as article } from '../data/articleDeTest';

const CLIENTS = 'tivoro-commercialisation-clients-v1';
const VENTES = 'tivoro-commercialisation-ventes-v1';
const PAIEMENTS = 'tivoro-commercialisation-encaissements-v1';
const FISCALITE = 'tivoro-commercialisation-fiscalite-v1';
const STOCKS = 'tivoro-stocks-v1';
const MOUVEMENTS = 'tivoro-stock-movements-v1';

const vente = (champs: Record<string, unknown> = {}) => ({
  id: 'v1',
  code: 'VTE-0001',
  date: '2025-03-14',
  client: 'alpha',
  stockId: 'a1',
  stockCode: 'STK-0001',
  produit: 'Mil',
  quantite: 2.5,
  unite: 'kg',
  prixUnitaire: 10000,
  total: 25000,
  paiement: 'Espèces',
  createdAt: '2025-03-14T10:00:00.000Z',
  ...champs,
});

// The root view's own loaders, as it reads these registers at start-up.
function directs(): DirectsDeTest {
  const clients = lireClientsAvecEtat();
  const encaissements = lireEncaissementsAvecEtat();
  return {
    registres: {
      clients: clients.liste,
      encaissements: encaissements.liste,
      parametresFiscaux: chargerParametresFiscaux(),
    },
    illisibles: [
      ...(clients.illisible ? (['clients'] as const) : []),
      ...(encaissements.illisible ? (['encaissements'] as const) : []),
    ],
  };
}

function Vue({ racine }: { racine: RacineComplete }) {
  const ecran = useEcranCommercialisation(racine);
  return (
    <>
      {ecran.ecran()}
      {ecran.dialogues()}
    </>
  );
}

let stockage: StockageDeTest;
function ouvrir(registres: Record<string, unknown> = {}) {
  stockage = installerStockageDeTest(
    Object.fromEntries(
      Object.entries(registres).map(([cle, valeur]) => [
        cle,
        typeof valeur === 'string' ? valeur : JSON.stringify(valeur),
      ]),
    ),
  );
  render(<RacineDeTest directs={directs} rendre={(racine) => <Vue racine={racine} />} />);
  return userEvent.setup({ delay: null });
}
const stocke = (cle: string): unknown => JSON.parse(stockage.donnees.get(cle) ?? 'null');
const toast = () => screen.queryByRole('status')?.textContent ?? '';
const dialogue = () => within(screen.getByRole('dialog'));
const espaces = (texte: string | null | undefined) => (texte ?? '').replace(/\s/g, ' ');
const chiffre = (label: string) => espaces(screen.getByText(label).parentElement?.querySelector('strong')?.textContent);

afterEach(() => {
  cleanup();
  installerStockage(null);
  vi.restoreAllMocks();
});

describe('the commercial screen', () => {
  it('with nothing recorded shows 0 sales, 0 FCFA, the articles above 0 of every category, and each empty text', () => {
    ouvrir({
      [STOCKS]: [
        article(),
        article({ id: 'a2', categorie: 'Intrant', quantite: 3 }),
        article({ id: 'a3', quantite: 0 }),
      ],
    });
    expect(screen.getByText('GESTION AGRICOLE · ÉTAPE 16F')).toBeTruthy();
    expect(
      screen
        .getAllByRole('button')
        .slice(0, 3)
        .map((bouton) => bouton.textContent),
    ).toEqual(['⚙ Fiscalité', '+ Nouveau client', '+ Nouvelle vente']);
    expect(chiffre('Ventes')).toBe('0');
    expect(chiffre("Chiffre d'affaires")).toBe('0 FCFA');
    expect(chiffre('Articles disponibles')).toBe('2');
    expect(screen.getByRole('heading', { name: 'Aucune vente enregistrée' })).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Registre des clients (0)' })).toBeTruthy();
    expect(screen.getByText(/^Aucune fiche client\./)).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Reçus des encaissements confirmés (0)' })).toBeTruthy();
    expect(screen.getByText(/^Aucun paiement confirmé\./)).toBeTruthy();
  });

  it('opens its four dialogs with their eyebrows and titles', async () => {
    const user = ouvrir({ [STOCKS]: [article()], [VENTES]: [vente()] });
    const cas = [
      { bouton: '⚙ Fiscalité', eyebrow: 'ÉTAPE 16C · FISCALITÉ', titre: 'Paramètres fiscaux' },
      { bouton: '+ Nouveau client', eyebrow: 'ÉTAPE 16E · COMMERCIALISATION', titre: 'Nouveau client' },
      { bouton: '+ Nouvelle vente', eyebrow: 'ÉTAPE 16E · COMMERCIALISATION', titre: 'Nouvelle vente' },
      { bouton: '+ Encaisser', eyebrow: 'ÉTAPE 16F · ENCAISSEMENT', titre: 'Confirmer un versement' },
    ];
    for (const { bouton, eyebrow, titre } of cas) {
      await user.click(screen.getByRole('button', { name: bouton }));
      const panneau = screen.getByRole('dialog', { name: titre });
      expect(panneau.className).toBe('modal producerModal');
      expect(within(panneau).getByText(eyebrow)).toBeTruthy();
      await user.click(within(panneau).getByRole('button', { name: 'Fermer' }));
    }
  });

  it('lists a sale with its paid amount, balance and state, and counts it for its client in any case', () => {
    ouvrir({
      [VENTES]: [vente(), vente({ id: 'v2', code: 'VTE-0002', client: 'Bêta', total: 4000 })],
      [CLIENTS]: [{ id: 'c1', code: 'CLI-0001', nom: 'Alpha', telephone: '', adresse: 'Niamey', observations: '' }],
      [PAIEMENTS]: [
        {
          id: 'p1',
          code: 'REC-0001',
          venteId: 'v1',
          venteCode: 'VTE-0001',
          montant: 10000,
          mode: 'Espèces',
          date: '2025-03-14',
          createdAt: '2025-03-14T11:00:00.000Z',
          financeId: 'f1',
          financeCode: 'FIN-0001',
        },
        { id: 'p2', venteId: 'v2', financeId: 'f2', montant: '4000' },
      ],
    });
    expect(chiffre("Chiffre d'affaires")).toBe('29 000 FCFA');
    const ligne = screen.getByRole('row', { name: /^VTE-0001/ });
    expect(espaces(ligne.textContent)).toContain('14/03/2025alphaMil2,5 kg25 000 FCFA10 000 FCFAReste : 15 000 FCFA');
    expect(within(ligne).getByText('Partiellement payée')).toBeTruthy();
    expect(within(screen.getByRole('row', { name: /^VTE-0002/ })).getByText('À confirmer')).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Reçus des encaissements confirmés (1)' })).toBeTruthy();
    const recu = screen.getByRole('row', { name: /REC-0001/ });
    expect(espaces(recu.textContent)).toBe('REC-0001VTE-00012025-03-1410 000 FCFAEspècesImprimer reçu');
    const client = screen.getByRole('row', { name: /CLI-0001/ });
    expect([...client.querySelectorAll('td')].map((cellule) => cellule.textContent)).toEqual([
      'CLI-0001',
      'Alpha',
      '—',
      'Niamey',
      '1',
      '—',
    ]);
  });

  it('draws elements that are not records, or fields of other types, without breaking', () => {
    ouvrir({
      [VENTES]: [null, 'texte', vente({ code: { abime: true }, client: 12, total: '500' })],
      [CLIENTS]: [7, { id: 'c', code: 'CLI-0001', nom: ['x'], telephone: null }],
      [STOCKS]: [null, article()],
    });
    expect(chiffre('Ventes')).toBe('1');
    expect(chiffre("Chiffre d'affaires")).toBe('0 FCFA');
    const ligne = screen.getAllByRole('row')[1];
    expect(espaces(ligne.textContent)).toContain('12Mil2,5 kg500 FCFA');
    expect(within(ligne).getByRole('button', { name: '+ Encaisser' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('heading', { name: 'Registre des clients (1)' })).toBeTruthy();
  });

  it('tells a plain browser’s refusal of the invoice, and a receipt whose sale is missing', async () => {
    const alerte = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const user = ouvrir({
      [VENTES]: [vente()],
      [PAIEMENTS]: [{ id: 'p1', code: 'REC-0001', venteId: 'disparue', financeId: 'f1', montant: 100 }],
    });
    await user.click(screen.getByRole('button', { name: 'Imprimer facture' }));
    await vi.waitFor(() =>
      expect(alerte).toHaveBeenCalledWith('Impossible d’ouvrir le document imprimable : Application desktop requise'),
    );
    await user.click(screen.getByRole('button', { name: 'Imprimer reçu' }));
    expect(toast()).toBe('Vente liée introuvable');
  });
});

describe('clients', () => {
  async function saisir(user: ReturnType<typeof userEvent.setup>, nom: string) {
    await user.click(screen.getByRole('button', { name: '+ Nouveau client' }));
    const nomClient = dialogue().getByLabelText('Nom / raison sociale');
    await user.clear(nomClient);
    await user.type(nomClient, nom);
    await user.type(dialogue().getByLabelText('Adresse'), ' Niamey ');
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer le client' }));
  }

  it('records CLI-0042 after CLI-0041, first, and finds it by code and address', async () => {
    const user = ouvrir({ [CLIENTS]: [{ id: 'c41', code: 'CLI-0041', nom: 'Coopérative Alpha' }] });
    await saisir(user, 'Cooperative Alpha');
    expect(toast()).toBe('✓ Client CLI-0042 enregistré');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(stocke(CLIENTS)).toMatchObject([
      { code: 'CLI-0042', nom: 'Cooperative Alpha', adresse: 'Niamey' },
      { code: 'CLI-0041' },
    ]);
    const recherche = screen.getByLabelText('Rechercher un client');
    await user.type(recherche, '0042');
    expect(screen.getAllByRole('row')).toHaveLength(2);
    await user.clear(recherche);
    await user.type(recherche, 'niamey');
    expect(screen.getByRole('row', { name: /CLI-0042/ })).toBeTruthy();
    expect(screen.queryByRole('row', { name: /CLI-0041/ })).toBeNull();
    expect(screen.getByRole('heading', { name: 'Registre des clients (2)' })).toBeTruthy();
  });

  it('refuses a name taken in another letter case, keeping the dialog and what was typed', async () => {
    const user = ouvrir({ [CLIENTS]: [{ id: 'c1', code: 'CLI-0001', nom: 'Coopérative Alpha' }] });
    const avant = stockage.instantane();
    await saisir(user, 'COOPÉRATIVE ALPHA');
    expect(toast()).toBe('Ce nom de client existe déjà');
    expect((dialogue().getByLabelText('Nom / raison sociale') as HTMLInputElement).value).toBe('COOPÉRATIVE ALPHA');
    expect(stockage.instantane()).toEqual(avant);
    // Closing keeps what was typed for the next opening.
    await user.click(dialogue().getByRole('button', { name: 'Annuler' }));
    await user.click(screen.getByRole('button', { name: '+ Nouveau client' }));
    expect((dialogue().getByLabelText('Adresse') as HTMLInputElement).value).toBe(' Niamey ');
  });

  it.each([
    { cas: 'storage refuses the write', texte: '[]', refuser: true, message: "Impossible d'enregistrer le client" },
    {
      cas: 'the stored register is not an array',
      texte: '{"id":"c1","nom":"Alpha"}',
      refuser: false,
      message: 'Registre des clients illisible : enregistrement refusé pour protéger les données enregistrées.',
    },
  ])('when $cas, refuses the client and keeps the stored text', async ({ texte, refuser, message }) => {
    const user = ouvrir({ [CLIENTS]: texte });
    if (refuser) stockage.refuser.add(CLIENTS);
    await saisir(user, 'Gamma');
    expect(toast()).toBe(message);
    expect(stockage.donnees.get(CLIENTS)).toBe(texte);
    expect(screen.getByRole('dialog', { name: 'Nouveau client' })).toBeTruthy();
  });
});

describe('tax settings', () => {
  it('adds a tax, refuses a blank name, stores the identifier on leaving its field, and removes a tax from the sale', async () => {
    const user = ouvrir({ [STOCKS]: [article()] });
    await user.click(screen.getByRole('button', { name: '⚙ Fiscalité' }));
    fireEvent.change(dialogue().getByLabelText('Taux (%)'), { target: { value: '18' } });
    await user.click(dialogue().getByRole('button', { name: '+ Ajouter cette taxe' }));
    expect(toast()).toBe('✓ Paramètres fiscaux enregistrés');
    expect(dialogue().getByText('TVA — 18 %')).toBeTruthy();
    expect((dialogue().getByLabelText('Nom de taxe') as HTMLInputElement).value).toBe('');

    fireEvent.change(dialogue().getByLabelText('Taux (%)'), { target: { value: '5' } });
    await user.click(dialogue().getByRole('button', { name: '+ Ajouter cette taxe' }));
    expect(toast()).toBe('Nom ou taux invalide');
    expect((dialogue().getByLabelText('Taux (%)') as HTMLInputElement).value).toBe('5');

    await user.type(dialogue().getByLabelText('Identifiant fiscal de la structure'), 'NIF-9');
    expect(stocke(FISCALITE)).toMatchObject({ identifiantFiscal: '' });
    await user.click(dialogue().getByLabelText('Nom de taxe'));
    expect(stocke(FISCALITE)).toMatchObject({
      pays: 'Niger',
      identifiantFiscal: 'NIF-9',
      taxes: [{ nom: 'TVA', taux: 18 }],
    });
    await user.click(dialogue().getByRole('button', { name: 'Enregistrer et fermer' }));
    expect(screen.queryByRole('dialog')).toBeNull();

    await user.click(screen.getByRole('button', { name: '+ Nouvelle vente' }));
    await user.click(dialogue().getByLabelText('TVA — 18 %'));
    expect((dialogue().getByLabelText('Total TTC calculé') as HTMLInputElement).value.replace(/\s/g, ' ')).toBe(
      '0 FCFA',
    );
    await user.click(dialogue().getByRole('button', { name: 'Fermer' }));
    await user.click(screen.getByRole('button', { name: '⚙ Fiscalité' }));
    await user.click(dialogue().getByRole('button', { name: 'Retirer' }));
    expect(stocke(FISCALITE)).toMatchObject({ taxes: [] });
  });

  it('keeps the settings in memory as they were when the write fails, and shows a stored country outside the list', async () => {
    const stockes = { pays: 'Ghana', identifiantFiscal: '', taxes: [{ id: 't', nom: 'TVA', taux: 18 }] };
    const user = ouvrir({ [FISCALITE]: stockes });
    stockage.refuser.add(FISCALITE);
    await user.click(screen.getByRole('button', { name: '⚙ Fiscalité' }));
    const pays = dialogue().getByLabelText('Pays') as HTMLSelectElement;
    expect(pays.value).toBe('Ghana');
    await user.selectOptions(pays, 'Mali');
    expect(toast()).toBe('Échec de sauvegarde des paramètres fiscaux');
    expect(pays.value).toBe('Ghana');
    await user.click(dialogue().getByRole('button', { name: 'Retirer' }));
    expect(dialogue().getByText('TVA — 18 %')).toBeTruthy();
    expect(stocke(FISCALITE)).toEqual(stockes);
  });
});

describe('sales', () => {
  async function preparer(user: ReturnType<typeof userEvent.setup>, quantite: string, prix: string) {
    await user.click(screen.getByRole('button', { name: '+ Nouvelle vente' }));
    await user.type(dialogue().getByLabelText('Client'), 'Alpha');
    fireEvent.change(dialogue().getByLabelText('Quantité'), { target: { value: quantite } });
    fireEvent.change(dialogue().getByLabelText('Prix unitaire (FCFA)'), { target: { value: prix } });
  }
  const valeur = (libelle: string) => espaces((dialogue().getByLabelText(libelle) as HTMLInputElement).value);

  it('totals a quantity typed with a decimal comma, and 0 while the quantity is no number', async () => {
    const user = ouvrir({ [STOCKS]: [article()] });
    await preparer(user, '2,5', '1001');
    expect(valeur('Total HT')).toBe('2 503 FCFA');
    fireEvent.change(dialogue().getByLabelText('Quantité'), { target: { value: '2,5x' } });
    expect(valeur('Total HT')).toBe('0 FCFA');
    await user.click(dialogue().getByRole('button', { name: 'Valider la vente et sortir du stock' }));
    expect(dialogue().getByRole('alert').textContent).toBe('Saisissez un nombre, par exemple 2,5.');
    expect(stockage.donnees.has(VENTES)).toBe(false);
  });

  it('follows the fields with both totals, records the sale with its breakdown and resets the form', async () => {
    const user = ouvrir({
      [STOCKS]: [article({ id: 'a0', code: 'STK-0002', quantite: 0 }), article()],
      [FISCALITE]: { pays: 'Niger', identifiantFiscal: 'NIF-1', taxes: [{ id: 'tva', nom: 'TVA', taux: 18 }] },
      [CLIENTS]: [{ id: 'c1', code: 'CLI-0001', nom: 'Alpha' }],
    });
    await preparer(user, '2.5', '1001');
    expect((dialogue().getByLabelText('Article du stock') as HTMLSelectElement).value).toBe('a1');
    expect(
      [...(dialogue().getByLabelText('Article du stock') as HTMLSelectElement).options].map((o) => o.text),
    ).toEqual(['Choisir un article', 'STK-0001 · Mil · 10 kg disponibles']);
    expect(valeur('Total HT')).toBe('2 503 FCFA');
    expect(valeur('Total TTC calculé')).toBe('2 503 FCFA');
    await user.click(dialogue().getByLabelText('TVA — 18 %'));
    expect(valeur('Total TTC calculé')).toBe('2 954 FCFA');
    await user.click(dialogue().getByRole('button', { name: 'Valider la vente et sortir du stock' }));

    expect(toast()).toBe('✓ Vente VTE-0001 enregistrée');
    expect(stocke(VENTES)).toMatchObject([
      { code: 'VTE-0001', client: 'Alpha', quantite: 2.5, total: 2954, fiscal: { ht: 2503, ttc: 2954 } },
    ]);
    expect(stocke(STOCKS)).toMatchObject([{ quantite: 0 }, { quantite: 7.5 }]);
    expect(stocke(MOUVEMENTS)).toMatchObject([
      { type: 'Sortie', avant: 10, apres: 7.5, motif: 'Vente VTE-0001 · Alpha' },
    ]);
    expect(screen.getByRole('row', { name: /^VTE-0001/ })).toBeTruthy();
    expect(within(screen.getByRole('row', { name: /CLI-0001/ })).getAllByRole('cell')[4].textContent).toBe('1');

    await user.click(screen.getByRole('button', { name: '+ Nouvelle vente' }));
    expect((dialogue().getByLabelText('Client') as HTMLInputElement).value).toBe('');
    expect(valeur('Quantité')).toBe('1');
    expect((dialogue().getByLabelText('TVA — 18 %') as HTMLInputElement).checked).toBe(false);
  });

  it('keeps the stored elements the screens do not show, in their places, through a sale', async () => {
    const stocks = [null, article({ observations: { note: 'bac 2' } }), 'texte'];
    const user = ouvrir({ [STOCKS]: stocks, [MOUVEMENTS]: [7] });
    await preparer(user, '4', '100');
    await user.click(dialogue().getByRole('button', { name: 'Valider la vente et sortir du stock' }));
    expect(toast()).toBe('✓ Vente VTE-0001 enregistrée');
    expect(stocke(STOCKS)).toEqual([null, article({ observations: { note: 'bac 2' }, quantite: 6 }), 'texte']);
    expect(stocke(MOUVEMENTS)).toMatchObject([{ motif: 'Vente VTE-0001 · Alpha', avant: 10, apres: 6 }, 7]);
    expect(chiffre('Articles disponibles')).toBe('1');
  });

  it('refuses a quantity above the balance, keeping the dialog and every key', async () => {
    const user = ouvrir({ [STOCKS]: [article()] });
    const avant = stockage.instantane();
    await preparer(user, '10.01', '100');
    await user.click(dialogue().getByRole('button', { name: 'Valider la vente et sortir du stock' }));
    expect(toast()).toBe('Vente refusée : client, quantité, prix ou stock invalide');
    expect(screen.getByRole('dialog', { name: 'Nouvelle vente' })).toBeTruthy();
    expect(stockage.instantane()).toEqual(avant);
  });

  it.each([
    {
      cas: 'the sales write is refused',
      stockes: {},
      refuser: VENTES,
      message: 'Enregistrement impossible : aucune vente validée',
    },
    {
      cas: 'the stored sales are not JSON',
      stockes: { [VENTES]: '[{"id":' },
      refuser: undefined,
      message: 'Registre des ventes illisible : enregistrement refusé pour protéger les données enregistrées.',
    },
    {
      cas: 'the stored movements are not a list',
      stockes: { [MOUVEMENTS]: '{"id":"m"}' },
      refuser: undefined,
      message:
        'Registre des mouvements de stock illisible : enregistrement refusé pour protéger les données enregistrées.',
    },
  ])('when $cas, records nothing and leaves every key as stored', async ({ stockes, refuser, message }) => {
    const user = ouvrir({
      [STOCKS]: '[ {"id":"a1","code":"STK-0001","produit":"Mil","quantite":10,"unite":"kg"} ]',
      ...stockes,
    });
    if (refuser) stockage.refuser.add(refuser);
    const avant = stockage.instantane();
    await preparer(user, '10', '100');
    await user.click(dialogue().getByRole('button', { name: 'Valider la vente et sortir du stock' }));
    expect(toast()).toBe(message);
    expect(stockage.instantane()).toEqual(avant);
    expect(within(screen.getByRole('dialog')).getByRole('option', { name: /10 kg disponibles/ })).toBeTruthy();
  });

  it('cannot be validated while no article has stock', async () => {
    const user = ouvrir({ [STOCKS]: [article({ quantite: 0 })] });
    await user.click(screen.getByRole('button', { name: 'Créer une vente' }));
    expect(dialogue().getByRole('button', { name: 'Valider la vente et sortir du stock' })).toHaveProperty(
      'disabled',
      true,
    );
  });
});

describe('payments', () => {
  it('proposes the balance, confirms a part then the rest, and settles the sale', async () => {
    const user = ouvrir({ [VENTES]: [vente()], 'tivoro-recoltes-v1': [{ id: 'r', code: 'REC-0040' }] });
    await user.click(screen.getByRole('button', { name: '+ Encaisser' }));
    expect(espaces(screen.getByRole('dialog').textContent)).toContain(
      'VTE-0001 · alphaTotal facture : 25 000 FCFA · Déjà encaissé : 0 FCFA · Reste : 25 000 FCFA',
    );
    const montant = dialogue().getByLabelText('Montant réellement reçu (FCFA)') as HTMLInputElement;
    expect(montant.value).toBe('25000');
    fireEvent.change(montant, { target: { value: '10000' } });
    await user.click(dialogue().getByRole('button', { name: 'Confirmer l’encaissement réel' }));
    expect(espaces(toast())).toBe('✓ REC-0001 confirmé · 10 000 FCFA');
    const ligne = () => screen.getByRole('row', { name: /^VTE-0001/ });
    expect(within(ligne()).getByText('Partiellement payée')).toBeTruthy();
    expect(espaces(within(ligne()).getByText(/^Reste :/).textContent)).toBe('Reste : 15 000 FCFA');

    await user.click(within(ligne()).getByRole('button', { name: '+ Encaisser' }));
    expect((dialogue().getByLabelText('Montant réellement reçu (FCFA)') as HTMLInputElement).value).toBe('15000');
    await user.click(dialogue().getByRole('button', { name: 'Confirmer l’encaissement réel' }));
    expect(within(ligne()).getByText('Soldée')).toBeTruthy();
    expect(within(ligne()).getByRole('button', { name: '+ Encaisser' })).toHaveProperty('disabled', true);
    expect(stocke(PAIEMENTS)).toMatchObject([
      { code: 'REC-0002', montant: 15000 },
      { code: 'REC-0001', montant: 10000 },
    ]);
    expect(stocke('tivoro-finances-v1')).toMatchObject([
      { code: 'FIN-0002', libelle: 'Encaissement REC-0002 · VTE-0001 · alpha' },
      { code: 'FIN-0001', libelle: 'Encaissement REC-0001 · VTE-0001 · alpha' },
    ]);
  });

  it('keeps the dialog and the lists when the finance write fails, then refuses another payment', async () => {
    const user = ouvrir({ [VENTES]: [vente()] });
    stockage.refuser.add('tivoro-finances-v1');
    await user.click(screen.getByRole('button', { name: '+ Encaisser' }));
    await user.click(dialogue().getByRole('button', { name: 'Confirmer l’encaissement réel' }));
    expect(toast()).toBe('Enregistrement incomplet : fermez puis rouvrez TIVORO pour reprise, sans revalider');
    expect(screen.getByRole('heading', { name: 'Reçus des encaissements confirmés (0)' })).toBeTruthy();
    await user.click(dialogue().getByRole('button', { name: 'Confirmer l’encaissement réel' }));
    expect(toast()).toBe('Reprise en attente : redémarrez avant un autre paiement');
  });
});
