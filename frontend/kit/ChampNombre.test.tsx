import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, expect, it } from 'vitest';
import { ChampNombre } from './ChampNombre';

function Formulaire() {
  const [valeur, setValeur] = useState(0);
  return (
    <>
      <label>
        Quantité
        <ChampNombre valeur={valeur} changer={setValeur} step={0.01} />
      </label>
      <output>{String(valeur)}</output>
      <button type="button" onClick={() => setValeur(7)}>
        Remettre
      </button>
    </>
  );
}

afterEach(cleanup);

it('keeps what is typed over the initial 0 and follows a value set from outside', async () => {
  const user = userEvent.setup();
  render(<Formulaire />);
  const champ = screen.getByLabelText('Quantité') as HTMLInputElement;

  await user.clear(champ);
  expect(champ.value).toBe('');
  expect(screen.getByRole('status').textContent).toBe('0');

  await user.type(champ, '0.3');
  expect(champ.value).toBe('0.3');
  expect(screen.getByRole('status').textContent).toBe('0.3');

  await user.click(screen.getByRole('button', { name: 'Remettre' }));
  expect(champ.value).toBe('7');
});
