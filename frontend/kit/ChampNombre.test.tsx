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

it.each([
  { tape: '2,5', valeur: '2.5' },
  { tape: '1 500,75', valeur: '1500.75' },
  { tape: '2.5', valeur: '2.5' },
  { tape: '2,5x', valeur: 'NaN' },
])('reads $tape as $valeur and keeps it as typed', async ({ tape, valeur }) => {
  const user = userEvent.setup();
  render(<Formulaire />);
  const champ = screen.getByLabelText('Quantité') as HTMLInputElement;
  await user.clear(champ);
  await user.type(champ, tape);
  expect(champ.value).toBe(tape);
  expect(screen.getByRole('status').textContent).toBe(valeur);
});

it('shows a number set from outside with a decimal comma, and keeps the numeric keyboard of its step', () => {
  render(
    <>
      <ChampNombre aria-label="Superficie" step={0.01} valeur={2.5} changer={() => undefined} />
      <ChampNombre aria-label="Prix" min={0} step={1} valeur={1500} changer={() => undefined} />
    </>,
  );
  const superficie = screen.getByLabelText('Superficie') as HTMLInputElement;
  expect(superficie.value).toBe('2,5');
  expect(superficie.inputMode).toBe('decimal');
  expect((screen.getByLabelText('Prix') as HTMLInputElement).inputMode).toBe('numeric');
});
