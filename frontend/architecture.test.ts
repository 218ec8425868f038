// The floors of the front end: each file imports only from its own floor or the floors below it,
// and a module meets another module only through the data floor (or the other's pure rules).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, normalize, relative } from 'node:path';
import { describe, expect, it } from 'vitest';

const RACINE = __dirname;
// The project's configuration (`../config`, whose version the data floor takes) is below every floor.
const ETAGES: Record<string, number> = { '../config': 0, data: 1, kit: 2, app: 4 };
const ETAGE_MODULE = 3;
const HORS_ARBRE = new Set(['node_modules', 'e2e', 'public']);

function fichiers(dossier: string): string[] {
  return readdirSync(dossier).flatMap((nom) => {
    const chemin = join(dossier, nom);
    if (statSync(chemin).isDirectory()) return HORS_ARBRE.has(nom) ? [] : fichiers(chemin);
    return /\.(ts|tsx)$/.test(nom) && !/\.config\.ts$/.test(nom) ? [chemin] : [];
  });
}

function dossierDe(chemin: string): string {
  const [premier, deuxieme, ...reste] = relative(RACINE, chemin).split('/');
  if (deuxieme === undefined) return '';
  // Above the tree, the project's folder that holds the file.
  return premier === '..' && reste.length > 0 ? `../${deuxieme}` : premier;
}

function etageDe(dossier: string): number {
  if (dossier === '') return 5;
  return ETAGES[dossier] ?? ETAGE_MODULE;
}

function importsRelatifs(chemin: string): string[] {
  const texte = readFileSync(chemin, 'utf8');
  return [...texte.matchAll(/(?:from|import)\s*\(?\s*'(\.{1,2}\/[^']+)'/g)].map((m) =>
    normalize(join(dirname(chemin), m[1])),
  );
}

/** Every import that breaks the floors, as "file → imported". */
function violations(): string[] {
  const trouvees: string[] = [];
  for (const fichier of fichiers(RACINE)) {
    const dossier = dossierDe(fichier);
    for (const cible of importsRelatifs(fichier)) {
      const dossierCible = dossierDe(cible);
      if (dossierCible === dossier) continue;
      const haut = etageDe(dossierCible) > etageDe(dossier);
      const autreModule =
        etageDe(dossier) === ETAGE_MODULE && etageDe(dossierCible) === ETAGE_MODULE && !/\.rules$/.test(cible);
      if (haut || autreModule) trouvees.push(`${relative(RACINE, fichier)} → ${relative(RACINE, cible)}`);
    }
  }
  return trouvees;
}

describe('the floors of the front end', () => {
  it('import only downwards; modules meet through the data floor or pure rules', () => {
    expect(violations()).toEqual([]);
  });
});
