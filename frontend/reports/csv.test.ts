import { afterEach, describe, expect, it, vi } from 'vitest';
import { NOM_PONT } from '../data/bridge';
import { celluleCsv, exporterRapportCsv, texteCsv } from './csv';

/** A host bridge whose `invoke` is the given function. */
function installerPont(invoke: (nom: string, args: Record<string, unknown>) => Promise<unknown>) {
  Reflect.set(window, NOM_PONT, { invoke: vi.fn(invoke), registerCallback: () => 0, unregisterCallback: () => {} });
  return Reflect.get(window, NOM_PONT).invoke as ReturnType<typeof vi.fn>;
}

afterEach(() => {
  Reflect.deleteProperty(window, NOM_PONT);
  vi.restoreAllMocks();
});

describe('a CSV cell', () => {
  it.each([
    { valeur: '=1+1', cellule: `"'=1+1"` },
    { valeur: ' -x', cellule: `"' -x"` },
    { valeur: '+227 90 00 00 00', cellule: `"'+227 90 00 00 00"` },
    { valeur: '\u00A0@a', cellule: `"'\u00A0@a"` },
    { valeur: '\u0007\u3000=A1', cellule: `"'\u0007\u3000=A1"` },
    { valeur: -1500, cellule: '"-1500"' },
    { valeur: '-1500', cellule: `"'-1500"` },
    { valeur: 2.5, cellule: '"2.5"' },
    { valeur: 'a"b', cellule: '"a""b"' },
    { valeur: 'a;b\r\nc', cellule: '"a;b\r\nc"' },
    { valeur: undefined, cellule: '""' },
    { valeur: '1\u202F500 FCFA', cellule: '"1\u202F500 FCFA"' },
    { valeur: 'Main-d’œuvre', cellule: '"Main-d’œuvre"' },
    { valeur: 'x=1', cellule: '"x=1"' },
  ])('$valeur is written $cellule', ({ valeur, cellule }) => {
    expect(celluleCsv(valeur)).toBe(cellule);
  });
});

describe('the CSV text', () => {
  it('starts with the byte-order mark and puts CRLF between lines, none after the last', () => {
    expect(texteCsv(['Code', 'Montant'], [['FIN-0001', -1500], ['FIN-0002'], ['FIN-0003', 1, 'en trop']])).toBe(
      '\uFEFF"Code";"Montant"\r\n"FIN-0001";"-1500"\r\n"FIN-0002"\r\n"FIN-0003";"1";"en trop"',
    );
  });

  it('holds only the heading line for a report without rows', () => {
    expect(texteCsv(['Code', 'Nom'], [])).toBe('\uFEFF"Code";"Nom"');
  });
});

describe('exporterRapportCsv', () => {
  it('returns before the host answers, then says where the file went', async () => {
    let repondre: (chemin: string) => void = () => {};
    const invoke = installerPont(() => new Promise((fini) => (repondre = fini as (chemin: string) => void)));
    const alerte = vi.spyOn(window, 'alert').mockImplementation(() => {});

    exporterRapportCsv('stocks-tivoro.csv', ['Code'], [['STK-0001']]);
    expect(invoke).toHaveBeenCalledWith('save_report_csv', {
      filename: 'stocks-tivoro.csv',
      content: '\uFEFF"Code"\r\n"STK-0001"',
    });
    expect(alerte).not.toHaveBeenCalled();

    repondre('/home/awa/Downloads/stocks-tivoro-1773482400000000000.csv');
    await vi.waitFor(() =>
      expect(alerte).toHaveBeenCalledWith('CSV enregistré : /home/awa/Downloads/stocks-tivoro-1773482400000000000.csv'),
    );
  });

  it.each([
    {
      cas: 'a refusal of the host',
      invoke: () => Promise.reject('Dossier Telechargements introuvable'),
      alerte: "Impossible d'enregistrer le CSV : Dossier Telechargements introuvable",
    },
    {
      cas: 'a bridge that throws',
      invoke: () => {
        throw new TypeError('pont fermé');
      },
      alerte: "Impossible d'enregistrer le CSV : TypeError: pont fermé",
    },
  ])('shows $cas after its prefix and never throws', async ({ invoke, alerte }) => {
    installerPont(invoke);
    const alerter = vi.spyOn(window, 'alert').mockImplementation(() => {});
    expect(() => exporterRapportCsv('producteurs-tivoro.csv', ['Code'], [])).not.toThrow();
    await vi.waitFor(() => expect(alerter).toHaveBeenCalledWith(alerte));
  });

  it('outside the host, fails with the bridge’s text', async () => {
    const alerte = vi.spyOn(window, 'alert').mockImplementation(() => {});
    exporterRapportCsv('finances-tivoro.csv', ['Code'], []);
    await vi.waitFor(() =>
      expect(alerte).toHaveBeenCalledWith("Impossible d'enregistrer le CSV : Application desktop requise"),
    );
  });
});
