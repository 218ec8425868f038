import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { useToast } from './useToast';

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
