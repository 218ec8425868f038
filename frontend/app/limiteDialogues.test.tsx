import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, expect, it, vi } from 'vitest';
import { installerStockage } from '../data/storage';
import { installerStockageDeTest } from '../data/stockageDeTest';
import { VueApplication } from './VueApplication';

// A dialog that fails to draw, whatever it is given.
vi.mock('../harvests/DialogueArticle', () => ({
  DialogueArticle: () => {
    throw new TypeError("Cannot read properties of null (reading 'length')");
  },
}));

afterEach(() => {
  cleanup();
  installerStockage(null);
});

it('tells a dialog’s fault until another module is chosen, and does not draw that dialog again', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  installerStockageDeTest();
  const user = userEvent.setup({ delay: null });
  render(<VueApplication />);
  const nav = screen.getByRole('navigation', { name: 'Modules TIVORO' });
  const ouvrir = (label: string) => user.click(within(nav).getByText(label).closest('button') as HTMLElement);
  const panneau = () => screen.queryByText(/Le module « Stocks » a rencontré une erreur/);

  await ouvrir('Stocks');
  await user.click(screen.getByRole('button', { name: '+ Nouveau stock' }));
  expect(panneau()).not.toBeNull();
  await ouvrir('Producteurs');
  expect(panneau()).toBeNull();
  expect(screen.getByRole('heading', { name: 'Producteurs' })).toBeTruthy();
  await ouvrir('Stocks');
  expect(panneau()).toBeNull();
});
