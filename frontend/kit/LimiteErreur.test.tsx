import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { LimiteErreur } from './LimiteErreur';

afterEach(cleanup);

function EnPanne(): never {
  throw new TypeError("Cannot read properties of null (reading 'statut')");
}

it('shows which module failed in place of its screen, and keeps what is around it', () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  render(
    <>
      <nav>Modules</nav>
      <LimiteErreur module="Stocks">
        <EnPanne />
      </LimiteErreur>
    </>,
  );
  expect(screen.getByRole('alert').textContent).toContain('Le module « Stocks » a rencontré une erreur');
  expect(screen.getByText('Modules')).toBeTruthy();
});
