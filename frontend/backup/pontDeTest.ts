// A stand-in for the desktop host's bridge, for tests: the page then believes it runs inside the
// host, and every native call goes to `repondre`, which the test writes.
import { vi } from 'vitest';
import { NOM_PONT } from '../data/bridge';

export type Repondre = (nom: string, args: Record<string, string>) => Promise<unknown>;

/** The saved backup of a call to `save_backup`, as the host would answer it. */
export const enregistree = (_nom: string, args: Record<string, string>) =>
  Promise.resolve({
    path: `/home/awa/TIVORO Sauvegardes/Agriculture/${args.motif}-${args.horodatage}.json`,
    dossier: '/home/awa/TIVORO Sauvegardes/Agriculture',
  });

export function installerPontDeTest(repondre: Repondre = enregistree) {
  const invoke = vi.fn(repondre);
  Reflect.set(window, NOM_PONT, { invoke, registerCallback: vi.fn(), unregisterCallback: vi.fn() });
  return invoke;
}

export function retirerPontDeTest(): void {
  Reflect.deleteProperty(window, NOM_PONT);
}
