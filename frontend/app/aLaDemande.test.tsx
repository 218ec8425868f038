import { act, cleanup, render, screen } from '@testing-library/react';
import { Suspense } from 'react';
import { afterEach, expect, it, vi } from 'vitest';
import { LimiteErreur } from '../kit/LimiteErreur';
import { aLaDemande } from './aLaDemande';

afterEach(cleanup);

function Ecran({ titre }: { titre: string }) {
  return <h2>{titre}</h2>;
}

function promesse<T>() {
  let tenir!: (valeur: T) => void;
  let rompre!: (erreur: unknown) => void;
  const p = new Promise<T>((oui, non) => {
    tenir = oui;
    rompre = non;
  });
  return { p, tenir, rompre };
}

const afficher = (ecran: ReturnType<typeof aLaDemande<{ titre: string }>>, cle = 'a') =>
  render(
    <LimiteErreur key={cle} module="Carte SIG">
      <Suspense fallback={<p>Ouverture du module « Carte SIG »…</p>}>
        <ecran.Ecran titre="La carte" />
      </Suspense>
    </LimiteErreur>,
  );

it('shows the waiting line while the script is on its way, then the screen', async () => {
  const chargement = promesse<typeof Ecran>();
  afficher(aLaDemande(() => chargement.p));
  expect(screen.getByText('Ouverture du module « Carte SIG »…')).toBeTruthy();
  await act(async () => chargement.tenir(Ecran));
  expect(screen.getByRole('heading', { name: 'La carte' })).toBeTruthy();
  expect(screen.queryByText('Ouverture du module « Carte SIG »…')).toBeNull();
});

it('draws a screen whose script was fetched beforehand in the first render, without waiting', async () => {
  const charger = vi.fn(async () => Ecran);
  const ecran = aLaDemande(charger);
  await ecran.precharger();
  afficher(ecran);
  expect(screen.getByRole('heading', { name: 'La carte' })).toBeTruthy();
  expect(charger).toHaveBeenCalledTimes(1);
});

it('tells in French that a script could not be loaded, and loads it again at the next showing', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  let horsLigne = true;
  const charger = vi.fn(async () => {
    if (horsLigne) throw new TypeError('Importing a module script failed.');
    return Ecran;
  });
  const ecran = aLaDemande(charger);
  // A failed fetch beforehand reports nothing by itself: the screen reports it when shown.
  await ecran.precharger();

  const premier = afficher(ecran);
  await act(async () => {});
  expect(screen.getByRole('alert').textContent).toBe(
    'Carte SIGLe module « Carte SIG » n’a pas pu être chargé. Les données enregistrées n’ont pas été modifiées. ' +
      'Choisissez un autre module puis revenez à celui-ci, ou fermez puis rouvrez TIVORO.',
  );
  premier.unmount();

  horsLigne = false;
  afficher(ecran, 'b');
  await act(async () => {});
  expect(screen.getByRole('heading', { name: 'La carte' })).toBeTruthy();
});
