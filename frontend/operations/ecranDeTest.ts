// What the operations screens' tests share: a screen rendered over an in-memory storage holding
// the given registers, and the user's gestures on it.
import { fireEvent, render, screen, within } from '@testing-library/react';
import type { ReactElement } from 'react';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';

/** Renders `ecran` over a fresh storage; a register given as a text is stored as that text, any other value as its JSON. */
export function ouvrirEcran(ecran: ReactElement, registres: Record<string, unknown>): StockageDeTest {
  const stockage = installerStockageDeTest(
    Object.fromEntries(
      Object.entries(registres).map(([cle, valeur]) => [
        cle,
        valeur === undefined || typeof valeur === 'string' ? valeur : JSON.stringify(valeur),
      ]),
    ),
  );
  render(ecran);
  return stockage;
}

/** Types each value into the control of its label, in order. */
export function remplir(champs: Partial<Record<string, string>>) {
  for (const [libelle, valeur] of Object.entries(champs)) {
    fireEvent.change(screen.getByLabelText(libelle), { target: { value: valeur } });
  }
}

export function cliquer(nom: string, dans: HTMLElement = document.body) {
  fireEvent.click(within(dans).getByRole('button', { name: nom }));
}

/** The value a labelled control shows. */
export const valeur = (libelle: string) => (screen.getByLabelText(libelle) as HTMLInputElement).value;
