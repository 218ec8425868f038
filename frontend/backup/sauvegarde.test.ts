import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { installerPontDeTest, retirerPontDeTest } from './pontDeTest';
import { compterEnregistrements, dateHeureLongue, horodatageSauvegarde, type Sauvegarde } from './sauvegarde.rules';
import {
  clesSauvegardees,
  construireSauvegarde,
  creerSauvegarde,
  enregistrementsActuels,
  sauvegardeAutomatiqueDuJour,
} from './sauvegarde.store';

const TENUE = {
  'tivoro-sauvegarde-derniere': '2026-03-01T08:00:00.000Z',
  'tivoro-sauvegarde-derniere-auto': '2026-03-01',
  'tivoro-sauvegarde-auto-active': 'oui',
};
const PRODUCTEURS = '[{"id":"p1","nom":"Issa"}]';

/** The backup text sent to the host by the n-th native call. */
function envoye(invoke: ReturnType<typeof installerPontDeTest>, rang = 0): Record<string, string> {
  return invoke.mock.calls[rang][1];
}

afterEach(() => {
  installerStockage(null);
  retirerPontDeTest();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('backup document', () => {
  it('with only the bookkeeping keys stored, holds nothing and the digest of {}', async () => {
    installerStockageDeTest(TENUE);
    const sauvegarde = await construireSauvegarde();
    expect(sauvegarde).toMatchObject({ donnees: {}, enregistrements: 0 });
    expect(sauvegarde.controle).toBe('44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a');
    expect(JSON.stringify(sauvegarde)).toMatch(
      /^\{"format":"tivoro-sauvegarde","versionFormat":1,"produit":\{"id":"agriculture","nom":"TIVORO Quorel","version":"2\.1\.5"\},"creeLe":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","enregistrements":0,"controle":"[0-9a-f]{64}","donnees":\{\}\}$/,
    );
  });

  it('copies every other key, capitals first, never the empty key or the bookkeeping', async () => {
    installerStockageDeTest({
      ...TENUE,
      'tivoro-a': '1',
      'tivoro-B': '2',
      '': 'clé vide',
      'ancienne-cle': 'x',
      'tivoro.cultures': '[]',
    });
    expect(clesSauvegardees()).toEqual(['ancienne-cle', 'tivoro-B', 'tivoro-a', 'tivoro.cultures']);
    const { donnees } = await construireSauvegarde();
    expect(Object.keys(donnees)).toEqual(['ancienne-cle', 'tivoro-B', 'tivoro-a', 'tivoro.cultures']);
  });

  it.each([
    { valeur: '[{"id":1},{"id":2},3]', compte: 3 },
    { valeur: '[]', compte: 0 },
    { valeur: '{"nom":"Coopérative"}', compte: 0 },
    { valeur: '42', compte: 0 },
    { valeur: 'null', compte: 0 },
    { valeur: '"texte"', compte: 0 },
    { valeur: '[{"id":1}', compte: 0 },
    { valeur: '', compte: 0 },
  ])('counts $compte record(s) in $valeur', ({ valeur, compte }) => {
    expect(compterEnregistrements({ 'tivoro-x': valeur, 'tivoro-y': '[1]' })).toBe(compte + 1);
  });

  it('counts the records of what a backup would copy, not of the bookkeeping', () => {
    installerStockageDeTest({
      ...TENUE,
      'tivoro-sauvegarde-derniere': '[1,2,3]',
      'tivoro-producteurs-v1': PRODUCTEURS,
    });
    expect(enregistrementsActuels()).toBe(1);
  });

  it('writes escapes only where needed, and the control covers the text as written', async () => {
    const valeur = 'é€ "guillemets" \\ ligne\nsuite\tfin';
    installerStockageDeTest({ 'tivoro-notes': valeur });
    const sauvegarde = await construireSauvegarde();
    const texte = JSON.stringify(sauvegarde);
    expect(texte).toContain('"tivoro-notes":"é€ \\"guillemets\\" \\\\ ligne\\nsuite\\tfin"');
    expect((JSON.parse(texte) as Sauvegarde).donnees['tivoro-notes']).toBe(valeur);
  });

  it('copies, counts and controls an entry whatever its key, names of object members included', async () => {
    const cles = ['__proto__', 'constructor', 'hasOwnProperty', 'toString', 'valueOf'];
    installerStockageDeTest(
      Object.fromEntries([...cles.map((cle, rang) => [cle, `[${rang}]`]), ['tivoro-a', '[1,2]']]),
    );
    const sauvegarde = await construireSauvegarde();
    const texte =
      '{"__proto__":"[0]","constructor":"[1]","hasOwnProperty":"[2]","tivoro-a":"[1,2]","toString":"[3]","valueOf":"[4]"}';
    expect(JSON.stringify(sauvegarde.donnees)).toBe(texte);
    expect(JSON.stringify(sauvegarde)).toContain(
      `"enregistrements":7,"controle":"${sauvegarde.controle}","donnees":${texte}}`,
    );
    const empreinte = new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(texte)));
    expect(sauvegarde.controle).toBe(Array.from(empreinte, (o) => o.toString(16).padStart(2, '0')).join(''));
    expect(enregistrementsActuels()).toBe(7);
  });

  it('rejects with the storage failure when an entry cannot be read', async () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    stockage.getItem = () => {
      throw new DOMException('refus', 'SecurityError');
    };
    await expect(construireSauvegarde()).rejects.toThrow('Lecture du stockage local impossible');
  });
});

describe('time stamps and dates', () => {
  it('names an automatic backup by its day (10 characters), the others by day and time (17)', () => {
    const moment = new Date(2026, 2, 4, 9, 5, 2);
    expect(horodatageSauvegarde(true, moment)).toBe('2026-03-04');
    expect(horodatageSauvegarde(false, moment)).toBe('2026-03-04-090502');
    expect(horodatageSauvegarde(true)).toHaveLength(10);
    expect(horodatageSauvegarde()).toHaveLength(17);
  });

  it.each([
    { valeur: '2026-03-14T08:15:02.123Z', attendu: /^14 mars 2026 à \d\d:\d\d$/ },
    { valeur: 'hier soir', attendu: /^hier soir$/ },
    { valeur: 20260314, attendu: /^20260314$/ },
    { valeur: { jour: 14 }, attendu: /^\{"jour":14\}$/ },
    { valeur: null, attendu: /^$/ },
  ])('shows $valeur as text that reads as a date where it can', ({ valeur, attendu }) => {
    expect(dateHeureLongue(valeur)).toMatch(attendu);
  });
});

describe('saving a backup inside the desktop host', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 14, 9, 15, 2));
  });

  it('sends the text, its time stamp and its kind, then records the last backup', async () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    const invoke = installerPontDeTest();
    const resultat = await creerSauvegarde('manuelle');
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke.mock.calls[0][0]).toBe('save_backup');
    const { contenu, horodatage, motif } = envoye(invoke);
    expect({ horodatage, motif }).toEqual({ horodatage: '2026-03-14-091502', motif: 'manuelle' });
    const sauvegarde = JSON.parse(contenu) as Sauvegarde;
    expect(sauvegarde.donnees).toEqual({ 'tivoro-producteurs-v1': PRODUCTEURS });
    expect(resultat).toEqual({
      chemin: '/home/awa/TIVORO Sauvegardes/Agriculture/manuelle-2026-03-14-091502.json',
      dossier: '/home/awa/TIVORO Sauvegardes/Agriculture',
      enregistrements: 1,
    });
    expect(stockage.instantane()).toEqual({
      'tivoro-producteurs-v1': PRODUCTEURS,
      'tivoro-sauvegarde-derniere': sauvegarde.creeLe,
    });
  });

  it('records the day of an automatic backup when it ends, past midnight', async () => {
    vi.setSystemTime(new Date(2026, 2, 14, 23, 59, 59, 900));
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    const invoke = installerPontDeTest(async () => {
      vi.setSystemTime(new Date(2026, 2, 15, 0, 0, 1));
      return { path: '/s/sauvegarde-auto-2026-03-14.json', dossier: '/s' };
    });
    await creerSauvegarde('auto');
    expect(envoye(invoke).horodatage).toBe('2026-03-14');
    expect(stockage.donnees.get('tivoro-sauvegarde-derniere-auto')).toBe('2026-03-15');
  });

  it("passes the host's refusal on and records nothing", async () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    installerPontDeTest(() => Promise.reject('Ecriture de la sauvegarde : No space left on device (os error 28)'));
    await expect(creerSauvegarde('auto')).rejects.toBe(
      'Ecriture de la sauvegarde : No space left on device (os error 28)',
    );
    expect(stockage.instantane()).toEqual({ 'tivoro-producteurs-v1': PRODUCTEURS });
  });

  it('counts the backup as made when its note is refused, and then notes no day either', async () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    stockage.refuser.add('tivoro-sauvegarde-derniere');
    installerPontDeTest();
    await expect(creerSauvegarde('auto')).resolves.toMatchObject({ enregistrements: 1 });
    expect(stockage.instantane()).toEqual({ 'tivoro-producteurs-v1': PRODUCTEURS });
  });
});

describe('saving a backup in a plain browser', () => {
  it.each([
    { motif: 'manuelle' as const, nom: /^sauvegarde-agriculture-\d{4}-\d\d-\d\d-\d{6}\.json$/ },
    { motif: 'avant-restauration' as const, nom: /^avant-restauration-agriculture-\d{4}-\d\d-\d\d-\d{6}\.json$/ },
  ])('downloads a $motif backup as JSON and releases its address 30 s later', async ({ motif, nom }) => {
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    const blobs: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      blobs.push(blob as Blob);
      return 'blob:sauvegarde';
    });
    const liberer = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    const clics: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clics.push(this);
    });

    const resultat = await creerSauvegarde(motif);
    expect(clics).toHaveLength(1);
    expect(clics[0].download).toMatch(nom);
    expect(clics[0].isConnected).toBe(false);
    expect(blobs[0].type).toBe('application/json');
    expect((JSON.parse(await blobs[0].text()) as Sauvegarde).donnees).toEqual({ 'tivoro-producteurs-v1': PRODUCTEURS });
    expect(resultat).toEqual({
      chemin: `Téléchargements du navigateur / ${clics[0].download}`,
      dossier: 'Téléchargements du navigateur',
      enregistrements: 1,
    });
    vi.advanceTimersByTime(29_999);
    expect(liberer).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(liberer).toHaveBeenCalledWith('blob:sauvegarde');
  });
});

describe('automatic backup of the day', () => {
  const AUJOURDHUI = '2026-03-14';
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 14, 7, 30, 0));
  });

  it.each([
    { cas: 'outside the host', hote: false, stocke: { 'tivoro-producteurs-v1': PRODUCTEURS } },
    {
      cas: 'with the switch off',
      hote: true,
      stocke: { 'tivoro-producteurs-v1': PRODUCTEURS, 'tivoro-sauvegarde-auto-active': 'non' },
    },
    {
      cas: "once today's is made",
      hote: true,
      stocke: { 'tivoro-producteurs-v1': PRODUCTEURS, 'tivoro-sauvegarde-derniere-auto': AUJOURDHUI },
    },
    {
      cas: 'with entries but no record',
      hote: true,
      stocke: { 'tivoro-structure': '{"nom":"Union Kokari"}', 'tivoro-producteurs-v1': '[]' },
    },
  ])('saves nothing $cas', async ({ hote, stocke }) => {
    const stockage = installerStockageDeTest(stocke);
    const invoke = hote ? installerPontDeTest() : undefined;
    await expect(sauvegardeAutomatiqueDuJour()).resolves.toBe(false);
    expect(invoke ?? vi.fn()).not.toHaveBeenCalled();
    expect(stockage.instantane()).toEqual(stocke);
  });

  it.each([undefined, 'oui', 'Non', ''])(
    'saves one with the switch stored as %j, noting the day',
    async (interrupteur) => {
      const stockage = installerStockageDeTest({
        'tivoro-producteurs-v1': PRODUCTEURS,
        'tivoro-sauvegarde-derniere-auto': '2026-03-13',
        'tivoro-sauvegarde-auto-active': interrupteur,
      });
      const invoke = installerPontDeTest();
      await expect(sauvegardeAutomatiqueDuJour()).resolves.toBe(true);
      expect(envoye(invoke)).toMatchObject({ horodatage: AUJOURDHUI, motif: 'auto' });
      expect(stockage.donnees.get('tivoro-sauvegarde-derniere-auto')).toBe(AUJOURDHUI);
    },
  );

  it('gives false without a word when the save fails, so that the next start tries again', async () => {
    const stockage = installerStockageDeTest({ 'tivoro-producteurs-v1': PRODUCTEURS });
    installerPontDeTest(() => Promise.reject('Creation du dossier de sauvegarde : Permission denied (os error 13)'));
    await expect(sauvegardeAutomatiqueDuJour()).resolves.toBe(false);
    expect(stockage.donnees.has('tivoro-sauvegarde-derniere-auto')).toBe(false);
  });
});
