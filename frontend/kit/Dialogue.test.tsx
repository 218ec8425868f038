import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { Dialogue } from './Dialogue';

afterEach(cleanup);

it('closes on a press on the backdrop, not on a press inside the panel', () => {
  const fermer = vi.fn();
  const { container } = render(
    <Dialogue
      eyebrow="CONFIRMATION"
      titre="Supprimer ce stock ?"
      classe="confirmModal"
      role="alertdialog"
      fermer={fermer}
    >
      <p>Texte</p>
    </Dialogue>,
  );
  const panneau = screen.getByRole('alertdialog', { name: 'Supprimer ce stock ?' });
  expect(panneau.className).toBe('modal confirmModal');
  expect(panneau.getAttribute('aria-modal')).toBe('true');

  fireEvent.mouseDown(screen.getByText('Texte'));
  fireEvent.mouseUp(container.querySelector('.modalBackdrop') as Element);
  expect(fermer).not.toHaveBeenCalled();

  fireEvent.mouseDown(container.querySelector('.modalBackdrop') as Element);
  expect(fermer).toHaveBeenCalledTimes(1);
  fireEvent.click(screen.getByRole('button', { name: 'Fermer' }));
  expect(fermer).toHaveBeenCalledTimes(2);
});

it('stays open on a press on the backdrop when only its buttons may close it', () => {
  const fermer = vi.fn();
  const { container } = render(
    <Dialogue eyebrow="CONFIRMATION" titre="Supprimer CUL-0001 ?" fermer={fermer} fermerSurFond={false}>
      <p>Texte</p>
    </Dialogue>,
  );
  fireEvent.mouseDown(container.querySelector('.modalBackdrop') as Element);
  expect(fermer).not.toHaveBeenCalled();
  fireEvent.click(screen.getByRole('button', { name: 'Fermer' }));
  expect(fermer).toHaveBeenCalledTimes(1);
});
