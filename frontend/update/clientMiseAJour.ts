// Loaded on demand, as its own small script, by the update flow.
import { Channel, Resource, invoke } from '../data/bridge';

export interface OffreMiseAJour {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
}

export type EvenementTelechargement =
  | { event: 'Started'; data: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export class Update extends Resource {
  readonly currentVersion: string;
  readonly version: string;
  readonly date?: string;
  readonly body?: string;

  constructor(offre: OffreMiseAJour) {
    super(offre.rid);
    this.currentVersion = offre.currentVersion;
    this.version = offre.version;
    this.date = offre.date;
    this.body = offre.body;
  }

  async downloadAndInstall(onEvent?: (evenement: EvenementTelechargement) => void): Promise<void> {
    const canal = new Channel<EvenementTelechargement>();
    if (onEvent) canal.onmessage = onEvent;
    try {
      await invoke('plugin:updater|download_and_install', { onEvent: canal, rid: this.rid });
    } finally {
      canal.close();
    }
  }
}

export async function check(): Promise<Update | null> {
  const offre = (await invoke('plugin:updater|check')) as OffreMiseAJour | null;
  return offre ? new Update(offre) : null;
}
