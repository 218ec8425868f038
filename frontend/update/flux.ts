// The front end's side of an update: ask the update plug-in, then download, install and restart.
// The two plug-in clients are imported on demand only, so each stays its own small script and a
// plain browser never loads them.
import { estDansLeShell } from '../data/bridge';
import type { Update } from './clientMiseAJour';
import { suivreTelechargement } from './progression';

export interface MiseAJourDisponible {
  version: string;
  notes: string;
  /**
   * Backs the data up, then downloads, installs and restarts; fails with the download's,
   * installation's or restart's failure.
   */
  installer(progression: (pourcentage: number) => void): Promise<void>;
}

/** Writes a backup of the user's data; the root view hands over the backup writer. */
export type SauvegardeAvantInstallation = () => Promise<unknown>;

/** The refusal of a second installation while one runs: nothing about the network to check. */
export class InstallationEnCours extends Error {
  constructor() {
    super('une autre installation est déjà en cours');
  }
}

// The banner and the settings panel each hold their own offer; both installing at once would
// replace the executable twice, so the second attempt is refused while the first runs.
let installationEnCours = false;

async function installer(
  miseAJour: Update,
  sauvegarder: SauvegardeAvantInstallation,
  progression: (pourcentage: number) => void,
): Promise<void> {
  if (installationEnCours) throw new InstallationEnCours();
  installationEnCours = true;
  try {
    // The update goes on without a backup: a failed one must not keep a fix from being installed.
    await Promise.resolve()
      .then(sauvegarder)
      .catch(() => undefined);
    await miseAJour.downloadAndInstall(suivreTelechargement(progression));
    const { relaunch } = await import('./clientProcessus');
    await relaunch();
  } finally {
    installationEnCours = false;
  }
}

/**
 * The offer of a newer release, or null when none (always null outside the desktop host). Its
 * installer writes a backup with `sauvegarder` before the download.
 */
export async function verifierMiseAJour(sauvegarder: SauvegardeAvantInstallation): Promise<MiseAJourDisponible | null> {
  if (!estDansLeShell()) return null;
  const { check } = await import('./clientMiseAJour');
  const miseAJour = await check();
  if (!miseAJour) return null;
  return {
    version: miseAJour.version,
    notes: typeof miseAJour.body === 'string' ? miseAJour.body : '',
    installer: (progression) => installer(miseAJour, sauvegarder, progression),
  };
}

/**
 * What the user is shown of a failure: an error's message, anything else as text. Every sentence
 * that quotes it adds its own full stop, so the text's own final one is dropped.
 */
export function texteEchec(echec: unknown): string {
  const texte = echec instanceof Error ? echec.message : String(echec);
  return texte.endsWith('.') && !texte.endsWith('..') ? texte.slice(0, -1) : texte;
}
