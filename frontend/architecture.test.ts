// The floors of the front end: each file imports only from its own floor or the floors below it,
// and a module meets another module only through the data floor (or the other's pure rules).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, normalize, relative } from 'node:path';
import { describe, expect, it } from 'vitest';
import { REGISTRES } from './data/registres';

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

const CARTE_DES_CLES = join(RACINE, 'data', 'registres.ts');
const CLES_DE_LA_CARTE = new Set<string>(Object.values(REGISTRES).map((entree) => entree.cle));
// Names of the application that are not local-storage keys: the base-map packs' browser database,
// the format tag inside a backup file, the performance mark of the first render.
const NOMS_HORS_STOCKAGE = new Set(['tivoro-sig-fond-v1', 'tivoro-sauvegarde', 'tivoro-premier-rendu']);

/**
 * The storage keys a source text writes as literals: any quoted text that is a key of the map, or
 * that starts like one ("tivoro-" or "tivoro.", a template's fixed start included).
 */
function clesLitterales(texte: string): string[] {
  const trouvees: string[] = [];
  // Every quote opens a candidate (an apostrophe in a comment must not shift the pairs), which
  // runs to the next quote, template placeholder or line end.
  for (const [, ouvrant, contenu, fermant] of texte.matchAll(/(['"`])(?=([^'"`\n]*?)(['"`]|\$\{|\n|$))/g)) {
    const entier = fermant === ouvrant;
    if (entier && NOMS_HORS_STOCKAGE.has(contenu)) continue;
    if ((entier && CLES_DE_LA_CARTE.has(contenu)) || /^tivoro[-.]/.test(contenu)) trouvees.push(contenu);
  }
  return trouvees;
}

/** Every storage-key literal of the code outside the key map, as "file: key". */
function clesHorsCarte(): string[] {
  return fichiers(RACINE)
    .filter((fichier) => fichier !== CARTE_DES_CLES && !/\.test\.tsx?$/.test(fichier))
    .flatMap((fichier) =>
      clesLitterales(readFileSync(fichier, 'utf8')).map((cle) => `${relative(RACINE, fichier)}: ${cle}`),
    );
}

describe('the floors of the front end', () => {
  it('import only downwards; modules meet through the data floor or pure rules', () => {
    expect(violations()).toEqual([]);
  });
});

describe('the storage keys', () => {
  it('are written only in the key map; the code names them through CLES', () => {
    expect(clesHorsCarte()).toEqual([]);
  });

  it.each([
    ["lireTexte('tivoro-parcelles-v1')", ['tivoro-parcelles-v1']],
    ['ecrireTexte("tivoro.cultures", texte)', ['tivoro.cultures']],
    ['const cle = `tivoro-brouillon-${nom}`;', ['tivoro-brouillon-']],
    ["{ cle: 'tivoro-nouveau-v1' }", ['tivoro-nouveau-v1']],
    ['lireRegistre(CLES.parcelles)', []],
    ["indexedDB.open('tivoro-sig-fond-v1', 1)", []],
    ['<img src="/logo-tivoro.png" alt="Logo TIVORO" />', []],
    ["// l'entrée 'tivoro' du menu, l'autre", []],
    ["// l'entrée du module : lireTexte('tivoro-module-v1')", ['tivoro-module-v1']],
  ])('in %s finds %j', (texte, attendues) => {
    expect(clesLitterales(texte)).toEqual(attendues);
  });
});
