import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, expect, it, vi } from 'vitest';
import { ChampNombre } from './ChampNombre';
import { Formulaire } from './Formulaire';

function Ferme({ enregistrer }: { enregistrer: (superficie: number) => void }) {
  const [nom, setNom] = useState('');
  const [type, setType] = useState('');
  const [superficie, setSuperficie] = useState(0);
  return (
    <Formulaire
      onSubmit={(event) => {
        event.preventDefault();
        enregistrer(superficie);
      }}
    >
      <label>
        Nom
        <input required value={nom} onChange={(e) => setNom(e.target.value)} />
      </label>
      <label>
        Type
        <select required value={type} onChange={(e) => setType(e.target.value)}>
          <option value="">Choisir</option>
          <option>Familiale</option>
        </select>
      </label>
      <label>
        Superficie (ha)
        <ChampNombre required min={0} step={0.01} valeur={superficie} changer={setSuperficie} />
      </label>
      <button type="submit">Créer</button>
    </Formulaire>
  );
}

afterEach(cleanup);

const refus = () => screen.queryAllByRole('alert').map((alerte) => alerte.textContent);
/** The message a field is described by: the one that tells why it is refused. */
const description = (champ: HTMLElement) =>
  document.getElementById(champ.getAttribute('aria-describedby') ?? '')?.textContent ?? null;

it('tells the first refused field why, in French, under that field, field after field in form order', async () => {
  const user = userEvent.setup();
  const enregistrer = vi.fn();
  render(<Ferme enregistrer={enregistrer} />);
  const champ = (libelle: string) => screen.getByLabelText(libelle);
  await user.clear(champ('Superficie (ha)'));
  await user.type(champ('Superficie (ha)'), '-1');

  await user.click(screen.getByRole('button', { name: 'Créer' }));
  expect(refus()).toEqual(['Renseignez ce champ.']);
  expect(description(champ('Nom'))).toBe('Renseignez ce champ.');
  expect(document.activeElement).toBe(champ('Nom'));

  await user.type(champ('Nom'), 'Ferme de Kollo');
  expect(refus()).toEqual([]);
  await user.click(screen.getByRole('button', { name: 'Créer' }));
  expect(refus()).toEqual(['Sélectionnez un élément dans la liste.']);
  await user.selectOptions(champ('Type'), 'Familiale');

  await user.click(screen.getByRole('button', { name: 'Créer' }));
  expect(refus()).toEqual(['La valeur doit être supérieure ou égale à 0.']);
  expect(document.activeElement).toBe(champ('Superficie (ha)'));
  expect(description(champ('Nom'))).toBeNull();
  // The message follows the text while it is still refused, and goes once it is not.
  await user.clear(champ('Superficie (ha)'));
  expect(refus()).toEqual(['Renseignez ce champ.']);
  await user.paste('2,555');
  expect(refus()).toEqual(['Saisissez au plus 2 décimales.']);
  await user.type(champ('Superficie (ha)'), '{Backspace}');
  expect(refus()).toEqual([]);
  expect(enregistrer).not.toHaveBeenCalled();

  await user.click(screen.getByRole('button', { name: 'Créer' }));
  expect(enregistrer).toHaveBeenCalledWith(2.55);
});
