// The version is written once, in the host's configuration (config/quorel.json), which the native
// build reads too: the front end shows and stores that one and writes it nowhere else.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { describe, expect, it } from 'vitest';
import { versionApplication } from './version';

const FRONT_END = join(__dirname, '..');
const configuration = JSON.parse(readFileSync(join(FRONT_END, '..', 'config', 'quorel.json'), 'utf8'));

/** The front end's own files: sources and manifests, neither tests nor what is installed or built. */
function sources(dossier: string): string[] {
  return readdirSync(dossier).flatMap((nom) => {
    const chemin = join(dossier, nom);
    if (statSync(chemin).isDirectory()) return ['node_modules', 'e2e'].includes(nom) ? [] : sources(chemin);
    const source = /\.(ts|tsx|json|html)$/.test(nom) && !/\.test\.tsx?$/.test(nom) && nom !== 'package-lock.json';
    return source ? [chemin] : [];
  });
}

describe('the version of the front end', () => {
  it("is the host configuration's", () => {
    expect(versionApplication.version).toBe(configuration.version);
  });

  it('is written in no file of the front end', () => {
    const version = configuration.version as string;
    const copies = sources(FRONT_END).filter((f) => readFileSync(f, 'utf8').includes(version));
    expect(copies.map((f) => relative(FRONT_END, f))).toEqual([]);
  });
});
