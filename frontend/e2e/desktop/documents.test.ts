// Invoices and receipts printed from the commercial screen of the real window. The opener
// (xdg-open) is a stand-in on PATH that records the path it is given, and the temporary folder is
// one of the test's own, so the written documents can be read back.
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DesktopApp, temporaryHome, type TemporaryHome } from './harness';
import { openedPaths, standInOpener } from './opener';

const vente = (champs: Record<string, unknown>) => ({
  id: 'v1',
  code: 'VTE-0001',
  date: '2026-03-02',
  client: 'Alpha',
  stockId: 'a1',
  stockCode: 'STK-0001',
  produit: 'Mil',
  quantite: 30,
  unite: 'kg',
  prixUnitaire: 1000,
  total: 30000,
  paiement: 'Espèces',
  createdAt: '2026-03-02T09:00:00.000Z',
  fiscal: { pays: 'Niger', identifiantFiscal: '', ht: 30000, taxes: [], ttc: 30000 },
  ...champs,
});
const paiement = (n: number, montant: number) => ({
  id: `p${n}`,
  code: `REC-000${n}`,
  venteId: 'v2',
  venteCode: 'VTE-0002',
  montant,
  mode: 'Espèces',
  date: `2026-03-0${n + 2}`,
  createdAt: `2026-03-0${n + 2}T09:00:00.000Z`,
  financeId: `f${n}`,
  financeCode: `FIN-000${n}`,
});

/** The opener's stand-in, and a temporary folder of the test's own. */
function standIns(home: TemporaryHome): Record<string, string> {
  const tmp = join(home.path, 'tmp');
  mkdirSync(tmp, { recursive: true });
  return { ...standInOpener(home), TMPDIR: tmp };
}

describe('printable documents in the desktop window', () => {
  let app: DesktopApp;
  let home: TemporaryHome;
  let dossier: string;

  const documents = (prefixe: string) =>
    existsSync(dossier)
      ? readdirSync(dossier)
          .filter((nom) => nom.startsWith(prefixe))
          .sort()
      : [];
  const ouverts = () => openedPaths(home);
  const cliquer = (texte: string, rang = 0) =>
    app.execute(
      `[...document.querySelectorAll('button')].filter((b) => b.textContent === arguments[0])[arguments[1]].click();`,
      texte,
      rang,
    );

  beforeAll(async () => {
    home = temporaryHome();
    dossier = join(home.path, 'tmp', 'tivoro-documents-commerciaux');
    // Read at start-up, as registers are.
    app = await DesktopApp.startWith(
      {
        'tivoro-commercialisation-ventes-v1': JSON.stringify([
          vente({ id: 'v2', code: 'VTE-0002', client: 'Bêta' }),
          vente({ client: '<b>A & "B"</b>', total: 25000 }),
        ]),
        // Listed out of their order of confirmation: each receipt counts those confirmed before it.
        'tivoro-commercialisation-encaissements-v1': JSON.stringify([
          paiement(2, 15000),
          paiement(3, 5000),
          paiement(1, 10000),
        ]),
      },
      { home, env: standIns(home) },
    );
    await app.execute('window.__alertes = []; window.alert = (m) => window.__alertes.push(String(m));');
    await app.openModule('Commercialisation');
    await app.waitFor("return document.querySelectorAll('tbody tr').length >= 2;");
  });
  afterAll(async () => {
    await app?.close();
    await home?.remove();
  });

  it('"Imprimer facture" writes the invoice into its folder and opens it, the client escaped', async () => {
    await cliquer('Imprimer facture', 1);
    await expect.poll(() => documents('Facture-')).toHaveLength(1);
    const [nom] = documents('Facture-');
    expect(nom).toMatch(/^Facture-VTE-0001-\d+-\d{19}\.html$/);
    const html = readFileSync(join(dossier, nom), 'utf8');
    expect(html.startsWith('<!doctype html>')).toBe(true);
    expect(html).toContain('<div class="client-name">&lt;b&gt;A &amp; &quot;B&quot;&lt;/b&gt;</div>');
    expect(html).not.toContain('<b>A');
    await expect.poll(ouverts).toEqual([join(dossier, nom)]);
    await expect
      .poll(() => app.execute<string[]>('return window.__alertes;'))
      .toEqual([
        'Document ouvert dans le navigateur par défaut. Sur Mac : Cmd + P, puis PDF > Enregistrer au format PDF. Sur Windows : Ctrl + P, puis Enregistrer en PDF. Aucune vente ni aucun stock n’a été modifié.',
      ]);
  });

  it('prints receipts of 10,000, 15,000 and 5,000 on 30,000 with balances 20 000, 5 000 and 0', async () => {
    const soldes: Record<string, string> = {};
    // The payments table lists REC-0002, REC-0003, REC-0001, as stored.
    for (const rang of [2, 0, 1]) {
      const avant = documents('Reçu-').length;
      await cliquer('Imprimer reçu', rang);
      await expect.poll(() => documents('Reçu-').length).toBe(avant + 1);
    }
    for (const nom of documents('Reçu-')) {
      expect(nom).toMatch(/^Reçu-VTE-0002-\d+-\d{19}\.html$/);
      const html = readFileSync(join(dossier, nom), 'utf8');
      const code = /<title>(REC-\d+)<\/title>/.exec(html)?.[1] ?? '';
      soldes[code] = (/Solde après ce versement<\/td><td>([^<]*)</.exec(html)?.[1] ?? '').replace(/\s/g, ' ');
    }
    expect(soldes).toEqual({ 'REC-0001': '20 000 FCFA', 'REC-0002': '5 000 FCFA', 'REC-0003': '0 FCFA' });
    expect(await app.execute<string[]>('return window.__alertes;')).toHaveLength(1);
  });
});
