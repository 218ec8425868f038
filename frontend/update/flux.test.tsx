import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { BandeauMiseAJour } from './BandeauMiseAJour';
import { NOM_PONT } from '../data/bridge';
import type { EvenementTelechargement } from './clientMiseAJour';
import { PanneauMiseAJour } from './PanneauMiseAJour';
import { verifierMiseAJour } from './flux';

const client = vi.hoisted(() => ({
  check: vi.fn(),
  relaunch: vi.fn(),
}));
vi.mock('./clientMiseAJour', () => ({ check: client.check }));
vi.mock('./clientProcessus', () => ({ relaunch: client.relaunch }));

/** A download the test drives by hand: events are sent, then the call is settled. */
function telechargementManuel() {
  let envoyer: (e: EvenementTelechargement) => void = () => {};
  let terminer: () => void = () => {};
  let echouer: (raison: unknown) => void = () => {};
  const downloadAndInstall = vi.fn(
    (onEvent: (e: EvenementTelechargement) => void) =>
      new Promise<void>((resolve, reject) => {
        envoyer = onEvent;
        terminer = resolve;
        echouer = reject;
      }),
  );
  return {
    downloadAndInstall,
    /** Waits until the installer, past its backup, has started the download `fois` times. */
    commence: (fois = 1) => act(() => vi.waitFor(() => expect(downloadAndInstall).toHaveBeenCalledTimes(fois))),
    envoyer: (e: EvenementTelechargement) => act(() => envoyer(e)),
    terminer: () => act(async () => terminer()),
    echouer: (raison: unknown) => act(async () => echouer(raison)),
  };
}

function offrir(version = '2.1.6', body?: string) {
  const telechargement = telechargementManuel();
  client.check.mockResolvedValue({ version, body, downloadAndInstall: telechargement.downloadAndInstall });
  return telechargement;
}

/** The backup writer the root view hands over; each test's own calls. */
const sauvegarder = vi.fn<() => Promise<unknown>>();

beforeEach(() => {
  sauvegarder.mockReset().mockResolvedValue({ chemin: 'sauvegarde-2026-03-14-091502.json' });
  client.check.mockReset();
  client.relaunch.mockReset().mockResolvedValue(undefined);
  Reflect.set(window, NOM_PONT, { invoke: vi.fn(), registerCallback: vi.fn(), unregisterCallback: vi.fn() });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  Reflect.deleteProperty(window, NOM_PONT);
});

describe('checking for an update', () => {
  it('gives nothing outside the desktop host, without asking the plug-in', async () => {
    Reflect.deleteProperty(window, NOM_PONT);
    await expect(verifierMiseAJour(sauvegarder)).resolves.toBeNull();
    expect(client.check).not.toHaveBeenCalled();
  });

  it('gives the version and notes of the offer, empty notes when the answer has none', async () => {
    offrir('2.1.6');
    await expect(verifierMiseAJour(sauvegarder)).resolves.toMatchObject({ version: '2.1.6', notes: '' });
  });

  it('restarts only after the download and installation succeeded', async () => {
    const telechargement = offrir();
    const offre = await verifierMiseAJour(sauvegarder);
    const vus: number[] = [];
    const fini = offre?.installer((p) => vus.push(p));
    await telechargement.commence();
    telechargement.envoyer({ event: 'Started', data: { contentLength: 10 } });
    telechargement.envoyer({ event: 'Progress', data: { chunkLength: 10 } });
    telechargement.envoyer({ event: 'Finished' });
    expect(client.relaunch).not.toHaveBeenCalled();
    await telechargement.terminer();
    await fini;
    expect(vus).toEqual([99, 100]);
    expect(client.relaunch).toHaveBeenCalledTimes(1);
  });

  it('writes the backup first and downloads only once it is done', async () => {
    const telechargement = offrir();
    let finirSauvegarde: () => void = () => {};
    sauvegarder.mockReturnValue(new Promise<void>((resolve) => (finirSauvegarde = resolve)));
    const offre = await verifierMiseAJour(sauvegarder);
    expect(sauvegarder).not.toHaveBeenCalled();
    const fini = offre?.installer(() => {});
    await vi.waitFor(() => expect(sauvegarder).toHaveBeenCalledTimes(1));
    await act(async () => {});
    expect(telechargement.downloadAndInstall).not.toHaveBeenCalled();
    finirSauvegarde();
    await telechargement.commence();
    await telechargement.terminer();
    await fini;
  });

  it.each([
    { cas: 'refused by the host', sauvegarde: () => Promise.reject('Ecriture de la sauvegarde : disque plein') },
    {
      cas: 'throwing at once',
      sauvegarde: () => {
        throw new Error('Lecture du stockage local impossible');
      },
    },
  ])('installs and restarts when the backup fails ($cas)', async ({ sauvegarde }) => {
    const telechargement = offrir();
    sauvegarder.mockImplementation(sauvegarde);
    const offre = await verifierMiseAJour(sauvegarder);
    const fini = offre?.installer(() => {});
    await telechargement.commence();
    await telechargement.terminer();
    await expect(fini).resolves.toBeUndefined();
    expect(client.relaunch).toHaveBeenCalledTimes(1);
  });

  it('refuses a second installation while one runs, and allows one after it failed', async () => {
    const telechargement = offrir();
    const premiere = await verifierMiseAJour(sauvegarder);
    const seconde = await verifierMiseAJour(sauvegarder);
    const enCours = premiere?.installer(() => {});
    await expect(seconde?.installer(() => {})).rejects.toThrow('une autre installation est déjà en cours');
    await telechargement.commence();
    expect(sauvegarder).toHaveBeenCalledTimes(1);
    const refus = expect(enCours).rejects.toBe('Signature de la mise à jour invalide');
    await telechargement.echouer('Signature de la mise à jour invalide');
    await refus;
    expect(client.relaunch).not.toHaveBeenCalled();
    const apres = seconde?.installer(() => {});
    await telechargement.commence(2);
    await telechargement.terminer();
    await apres;
  });
});

describe('update banner', () => {
  async function attendreVerification() {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(4000);
    });
  }

  it('checks once, 4,000 ms after it is placed, and shows an offer', async () => {
    vi.useFakeTimers();
    offrir('2.1.6', '');
    render(<BandeauMiseAJour sauvegarder={sauvegarder} />);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3999);
    });
    expect(client.check).not.toHaveBeenCalled();
    expect(screen.queryByRole('status')).toBeNull();
    await attendreVerification();
    expect(client.check).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('status').textContent).toContain('Nouvelle version 2.1.6 disponible');
    expect(screen.getByText('Améliorations et corrections.')).toBeTruthy();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(60_000);
    });
    expect(client.check).toHaveBeenCalledTimes(1);
  });

  it('stays hidden when the check fails, and "Plus tard" hides an offer', async () => {
    vi.useFakeTimers();
    client.check.mockRejectedValue('Serveur de mises à jour injoignable');
    const { unmount } = render(<BandeauMiseAJour sauvegarder={sauvegarder} />);
    await attendreVerification();
    expect(screen.queryByRole('status')).toBeNull();
    unmount();

    offrir('2.1.6', 'Corrections du module stocks.');
    render(<BandeauMiseAJour sauvegarder={sauvegarder} />);
    await attendreVerification();
    expect(screen.getByText('Corrections du module stocks.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Plus tard' }));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('shows the download, then the restart line; a failure brings the offer back with its message', async () => {
    vi.useFakeTimers();
    const telechargement = offrir();
    render(<BandeauMiseAJour sauvegarder={sauvegarder} />);
    await attendreVerification();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Installer maintenant' })));
    expect(screen.getByText('Téléchargement… 0 %')).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
    await telechargement.commence();
    telechargement.envoyer({ event: 'Started', data: { contentLength: 1000 } });
    telechargement.envoyer({ event: 'Progress', data: { chunkLength: 125 } });
    expect(screen.getByText('Téléchargement… 13 %')).toBeTruthy();
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('13');
    telechargement.envoyer({ event: 'Progress', data: { chunkLength: 2000 } });
    expect(screen.getByText('Téléchargement… 99 %')).toBeTruthy();
    telechargement.envoyer({ event: 'Finished' });
    expect(screen.getByText('Installation… le logiciel va redémarrer.')).toBeTruthy();
    await telechargement.echouer(new Error('Écriture du programme impossible'));
    expect(
      screen.getByText(
        'Installation impossible : Écriture du programme impossible. Vérifiez la connexion Internet et réessayez.',
      ),
    ).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Installer maintenant' })).toBeTruthy();
  });
});

describe('update panel', () => {
  it('outside the host shows only the version and the note', () => {
    Reflect.deleteProperty(window, NOM_PONT);
    render(<PanneauMiseAJour sauvegarder={sauvegarder} />);
    expect(screen.getByText('v2.1.5')).toBeTruthy();
    expect(
      screen.getByText(
        "Le logiciel vérifie automatiquement les mises à jour au démarrage lorsqu'Internet est disponible.",
      ),
    ).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('goes through searching to up to date, and reports a failed check', async () => {
    let repondre: (valeur: null) => void = () => {};
    client.check.mockReturnValue(new Promise((resolve) => (repondre = resolve)));
    render(<PanneauMiseAJour sauvegarder={sauvegarder} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '🔄 Rechercher les mises à jour' })));
    const bouton = screen.getByRole('button', { name: 'Recherche…' }) as HTMLButtonElement;
    expect(bouton.disabled).toBe(true);
    await act(async () => repondre(null));
    expect(screen.getByText('✓ Vous utilisez la dernière version.')).toBeTruthy();

    client.check.mockRejectedValue(new Error('Manifeste de mise à jour illisible'));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '🔄 Rechercher les mises à jour' })));
    expect(screen.getByRole('alert').textContent).toBe(
      'Vérification impossible : Manifeste de mise à jour illisible. Une connexion Internet est nécessaire.',
    );
    expect(screen.queryByText('✓ Vous utilisez la dernière version.')).toBeNull();
    expect(screen.getByRole('button', { name: '🔄 Rechercher les mises à jour' })).toBeTruthy();
  });

  it('installs an offer, and after a failure offers it again with the percentage reached', async () => {
    const telechargement = offrir('2.1.6', 'Notes.');
    render(<PanneauMiseAJour sauvegarder={sauvegarder} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '🔄 Rechercher les mises à jour' })));
    expect(
      screen.getByText(
        "Nouvelle version 2.1.6 disponible. Notes. Une sauvegarde de vos données est faite avant l'installation.",
      ),
    ).toBeTruthy();
    expect(screen.queryByRole('button', { name: '🔄 Rechercher les mises à jour' })).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '⬆️ Installer la version 2.1.6' })));
    expect(screen.getByText('Téléchargement… 0 %')).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
    await telechargement.commence();
    telechargement.envoyer({ event: 'Started', data: { contentLength: 4 } });
    telechargement.envoyer({ event: 'Progress', data: { chunkLength: 1 } });
    await telechargement.echouer('Signature de la mise à jour invalide : installation annulée.');
    expect(screen.getByRole('alert').textContent).toBe(
      'Installation impossible : Signature de la mise à jour invalide : installation annulée.',
    );
    expect(
      screen.getByText(
        "Nouvelle version 2.1.6 disponible. Notes. Une sauvegarde de vos données est faite avant l'installation.",
      ),
    ).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '⬆️ Installer la version 2.1.6' })));
    expect(screen.getByText('Téléchargement… 25 %')).toBeTruthy();
    await telechargement.commence(2);
    expect(sauvegarder).toHaveBeenCalledTimes(2);
    await telechargement.terminer();
  });
});

describe('banner and panel together', () => {
  it('refuse a second installation while the first runs, without network advice', async () => {
    vi.useFakeTimers();
    const telechargement = offrir();
    render(
      <>
        <BandeauMiseAJour sauvegarder={sauvegarder} />
        <PanneauMiseAJour sauvegarder={sauvegarder} />
      </>,
    );
    await act(async () => {
      await vi.advanceTimersByTimeAsync(4000);
    });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Installer maintenant' })));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '🔄 Rechercher les mises à jour' })));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '⬆️ Installer la version 2.1.6' })));
    expect(screen.getByRole('alert').textContent).toBe(
      'Installation impossible : une autre installation est déjà en cours.',
    );
    await telechargement.commence();
    expect(sauvegarder).toHaveBeenCalledTimes(1);
    expect(screen.getByText('Téléchargement… 0 %')).toBeTruthy();
    await telechargement.terminer();
    expect(client.relaunch).toHaveBeenCalledTimes(1);
  });
});
