import type { Racine } from './racine';

/** The organisation dialog, drawn by the root view while it is open. */
export function DialogueStructure(_props: { racine: Racine; fermer: () => void }) {
  return null;
}
