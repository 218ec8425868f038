import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { estDansLeShell, invoke, NOM_PONT, type CommandesNatives } from './bridge';

afterEach(() => Reflect.deleteProperty(window, NOM_PONT));

describe('the host’s bridge object', () => {
  const fonction = () => Promise.resolve(null);
  it.each([
    {
      cas: 'the three functions',
      pont: { invoke: fonction, registerCallback: fonction, unregisterCallback: fonction },
      present: true,
    },
    { cas: 'no callbacks', pont: { invoke: fonction }, present: false },
    {
      cas: 'a callback that is not a function',
      pont: { invoke: fonction, registerCallback: fonction, unregisterCallback: 1 },
      present: false,
    },
    { cas: 'a text', pont: 'invoke', present: false },
  ])('is the bridge only with $cas', async ({ pont, present }) => {
    Reflect.set(window, NOM_PONT, pont);
    expect(estDansLeShell()).toBe(present);
    if (!present) await expect(invoke('save_backup')).rejects.toBe('Application desktop requise');
  });

  it('passes a call to the host as it stands', async () => {
    const appel = vi.fn(() => Promise.resolve('/docs'));
    Reflect.set(window, NOM_PONT, { invoke: appel, registerCallback: vi.fn(), unregisterCallback: vi.fn() });
    await expect(invoke('open_backup_folder')).resolves.toBe('/docs');
    expect(appel).toHaveBeenCalledWith('open_backup_folder', {});
  });
});

// The type checker holds this list to the front end's commands: a name missing or extra does not
// compile. The test holds it to the host's table.
const commandesDuFrontEnd: Record<keyof CommandesNatives, true> = {
  save_backup: true,
  open_backup_folder: true,
  save_report_csv: true,
  save_report_pdf: true,
  open_report_document: true,
  open_commercial_document: true,
};

/** The names of the host's command table, each entry opening with its name on its own line. */
function commandesDeLHote(): string[] {
  const source = readFileSync(join(__dirname, '../../src/gateway/gateway.cpp'), 'utf8');
  const table = /Command table\[\] = \{\n([\s\S]*?)\n\};/.exec(source);
  if (!table) throw new Error('command table not found in gateway.cpp');
  return [...table[1].matchAll(/^ {4}\{"([^"]*)",/gm)].map((entree) => entree[1]);
}

describe('the native commands', () => {
  it('are the same on both sides of the bridge', () => {
    expect(commandesDeLHote().sort()).toEqual(Object.keys(commandesDuFrontEnd).sort());
  });
});
