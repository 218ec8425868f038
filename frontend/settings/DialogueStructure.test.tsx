import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useState } from 'react';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { DialogueStructure } from './DialogueStructure';
import { EcranParametres } from './EcranParametres';
import type { Racine } from '../kit/racine';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest, type StockageDeTest } from '../data/stockageDeTest';
import { lireStructure } from '../data/structure.store';
import type { Structure } from '../data/types';

const CLE = 'tivoro-structure';
let stockage: StockageDeTest;
const afficherMessage = vi.fn();

beforeEach(() => {
  afficherMessage.mockReset();
  stockage = installerStockageDeTest();
});

afterEach(() => {
  cleanup();
  installerStockage(null);
});

/** The root view's part of the dialog: its record, the settings screen that shows it, the toast. */
function Hote() {
  const [structure, setStructure] = useState<Structure>(lireStructure);
  const [ouvert, setOuvert] = useState(false);
  // The dialog uses only these three members of the root view.
  const racine = { structure, setStructure, afficherMessage } as Partial<Racine> as Racine;
  return (
    <>
      <EcranParametres
        structure={structure}
        onEditStructure={() => setOuvert(true)}
        protection={null}
        miseAJour={null}
      />
      {ouvert && <DialogueStructure racine={racine} fermer={() => setOuvert(false)} />}
    </>
  );
}

const tuile = (label: string) => screen.getByText(label, { selector: 'small' }).nextElementSibling?.textContent;

describe('organisation dialog and settings tiles', () => {
  it('shows the default record without storing it', () => {
    render(<Hote />);
    expect(tuile('Nom de la structure')).toBe('Coopérative pilote');
    expect(tuile('Type de structure')).toBe('Coopérative');
    expect(tuile('Région')).toBe('Non renseigné');
    expect(tuile('Commune')).toBe('Non renseigné');
    expect(tuile('Responsable principal')).toBe('Non renseigné');
    expect(stockage.donnees.has(CLE)).toBe(false);
  });

  it('edits live, keeps the edits on cancel, and stores nothing until saved', async () => {
    stockage.donnees.set(CLE, 'null');
    const user = userEvent.setup({ delay: null });
    render(<Hote />);
    await user.click(screen.getByRole('button', { name: 'Modifier ma structure' }));
    const dialogue = screen.getByRole('dialog', { name: 'Votre structure' });
    expect(dialogue.textContent).toContain('CONFIGURATION');
    await user.type(screen.getByLabelText('Région'), 'Dosso');
    expect(tuile('Région')).toBe('Dosso');
    await user.click(screen.getByRole('button', { name: 'Annuler' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(tuile('Région')).toBe('Dosso');
    expect(stockage.donnees.get(CLE)).toBe('null');
  });

  it('saves the five fields as typed and confirms', async () => {
    stockage.donnees.set(CLE, '{broken');
    const user = userEvent.setup({ delay: null });
    render(<Hote />);
    await user.click(screen.getByRole('button', { name: 'Modifier ma structure' }));
    await user.clear(screen.getByLabelText('Nom de la structure'));
    await user.type(screen.getByLabelText('Nom de la structure'), '  ');
    await user.selectOptions(screen.getByLabelText('Type'), 'ONG');
    await user.type(screen.getByLabelText('Commune'), 'Tibiri ');
    await user.type(screen.getByLabelText('Responsable principal'), 'Mme Hadiza');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(JSON.parse(stockage.donnees.get(CLE) ?? '')).toEqual({
      nom: '  ',
      type: 'ONG',
      region: '',
      commune: 'Tibiri ',
      responsable: 'Mme Hadiza',
    });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(afficherMessage).toHaveBeenCalledWith('Configuration de la structure enregistrée');
  });

  it('refuses an empty name through the form itself', async () => {
    const user = userEvent.setup({ delay: null });
    render(<Hote />);
    await user.click(screen.getByRole('button', { name: 'Modifier ma structure' }));
    await user.clear(screen.getByLabelText('Nom de la structure'));
    expect((screen.getByLabelText('Nom de la structure') as HTMLInputElement).required).toBe(true);
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(stockage.donnees.has(CLE)).toBe(false);
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  it('stays open with its edits when the write is refused, the stored record unchanged', async () => {
    stockage.donnees.set(CLE, '{"nom":"Ancienne","type":"Entreprise"}');
    const user = userEvent.setup({ delay: null });
    render(<Hote />);
    await user.click(screen.getByRole('button', { name: 'Modifier ma structure' }));
    await user.type(screen.getByLabelText('Nom de la structure'), ' SA');
    stockage.refuser.add(CLE);
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(screen.getByRole('alert').textContent).toBe("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(tuile('Nom de la structure')).toBe('Ancienne SA');
    expect(afficherMessage).not.toHaveBeenCalled();
    expect(stockage.donnees.get(CLE)).toBe('{"nom":"Ancienne","type":"Entreprise"}');
  });

  it('keeps a stored type outside the list until another is chosen', async () => {
    stockage.donnees.set(CLE, '{"nom":"Union","type":"Groupement"}');
    const user = userEvent.setup({ delay: null });
    render(<Hote />);
    await user.click(screen.getByRole('button', { name: 'Modifier ma structure' }));
    expect((screen.getByLabelText('Type') as HTMLSelectElement).value).toBe('Groupement');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(JSON.parse(stockage.donnees.get(CLE) ?? '').type).toBe('Groupement');
  });

  it('closes on a press on the backdrop, not on one inside the panel', () => {
    render(<Hote />);
    fireEvent.click(screen.getByRole('button', { name: 'Modifier ma structure' }));
    fireEvent.mouseDown(screen.getByLabelText('Région'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    const fond = screen.getByRole('dialog').parentElement;
    if (!fond) throw new Error('no backdrop');
    fireEvent.mouseDown(fond);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
