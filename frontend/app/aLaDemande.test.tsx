import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, expect, it, vi } from 'vitest';
import { aLaDemande } from './aLaDemande';

afterEach(cleanup);

// A screen with state of its own, to tell a remount from a render.
function Ecran({ titre }: { titre: string }) {
  const [clics, setClics] = useState(0);
  return (
    <>
      <h2>{titre}</h2>
      <button type="button" onClick={() => setClics(clics + 1)}>
        {clics} clic(s)
      </button>
    </>
  );
}

function promesse<T>() {
  let tenir!: (valeur: T) => void;
  const p = new Promise<T>((oui) => {
    tenir = oui;
  });
  return { p, tenir };
}

const ATTENTE = 'Ouverture du module « Carte SIG »…';
const ECHEC =
  'Le module « Carte SIG » n’a pas pu être chargé. Les données enregistrées n’ont pas été modifiées. ' +
  'Choisissez un autre module puis revenez à celui-ci, ou fermez puis rouvrez TIVORO.';

it('shows a plain waiting line, nothing of the screen, while the script is on its way; then the screen, mounted once', async () => {
  const chargement = promesse<typeof Ecran>();
  const ecran = aLaDemande('Carte SIG', () => chargement.p);
  const { rerender } = render(<ecran.Ecran titre="La carte" />);
  expect(screen.getByText(ATTENTE).tagName).toBe('P');
  expect(screen.queryByRole('heading')).toBeNull();
  expect(screen.queryByRole('status')).toBeNull();

  await act(async () => chargement.tenir(Ecran));
  expect(screen.getByRole('heading', { name: 'La carte' })).toBeTruthy();
  expect(screen.queryByText(ATTENTE)).toBeNull();
  fireEvent.click(screen.getByRole('button', { name: '0 clic(s)' }));
  rerender(<ecran.Ecran titre="La carte" />);
  expect(screen.getByRole('button', { name: '1 clic(s)' })).toBeTruthy();
});

it('draws a screen whose script was fetched beforehand in the first render, and fetches it once', async () => {
  const charger = vi.fn(async () => Ecran);
  const ecran = aLaDemande('Carte SIG', charger);
  await ecran.precharger();
  render(<ecran.Ecran titre="La carte" />);
  expect(screen.getByRole('heading', { name: 'La carte' })).toBeTruthy();
  expect(charger).toHaveBeenCalledTimes(1);
});

it('tells in French that a script could not be loaded, without the screen’s heading, and loads it again at the next showing', async () => {
  let horsLigne = true;
  const charger = vi.fn(async () => {
    if (horsLigne) throw new TypeError('Importing a module script failed.');
    return Ecran;
  });
  const ecran = aLaDemande('Carte SIG', charger);
  // A failed fetch beforehand reports nothing by itself: the screen reports it when shown.
  await ecran.precharger();

  const premier = render(<ecran.Ecran titre="La carte" />);
  await act(async () => {});
  expect(screen.getByRole('alert').textContent).toBe(ECHEC);
  expect(screen.queryByRole('heading')).toBeNull();
  premier.unmount();

  horsLigne = false;
  render(<ecran.Ecran titre="La carte" />);
  await act(async () => {});
  expect(screen.getByRole('heading', { name: 'La carte' })).toBeTruthy();
  expect(charger).toHaveBeenCalledTimes(2);
});
