import { act, render, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { BulleToast, useToast } from './useToast';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

it('clears a message 2,200 ms later, a later one by the earlier timer', () => {
  const { result } = renderHook(() => useToast());
  act(() => result.current.afficherMessage('Producteur enregistré'));
  act(() => vi.advanceTimersByTime(1000));
  act(() => result.current.afficherMessage('Second message'));
  expect(result.current.messageToast).toBe('Second message');
  act(() => vi.advanceTimersByTime(1199));
  expect(result.current.messageToast).toBe('Second message');
  act(() => vi.advanceTimersByTime(1));
  expect(result.current.messageToast).toBe('');
});

it('shows a success with its mark and a failure without it, in the failure style', () => {
  const { result, rerender } = renderHook(() => useToast());
  const bulle = () => render(<BulleToast toast={result.current} />).container.firstElementChild;
  act(() => result.current.afficherMessage('Producteur enregistré'));
  rerender();
  expect(bulle()?.textContent).toBe('✓ Producteur enregistré');
  expect(bulle()?.className).toBe('toast');
  act(() => result.current.afficherErreur("Sauvegarde locale impossible. Vérifiez l'espace disponible."));
  rerender();
  expect(bulle()?.textContent).toBe("Sauvegarde locale impossible. Vérifiez l'espace disponible.");
  expect(bulle()?.className).toBe('toast toastEchec');
});
