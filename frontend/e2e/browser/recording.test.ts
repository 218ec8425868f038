// The storage record's normal form: two runs of the same code must compare equal, and a change of
// what is stored must still show.
import { describe, expect, it } from 'vitest';
import { normalised } from './recording';

const NOW = Date.parse('2026-12-17T01:40:00.000Z');

describe('the storage record', () => {
  it.each<{ cas: string; stocke: Record<string, string>; attendu: Record<string, string> }>([
    {
      cas: 'UUIDs numbered by first appearance, the same id the same number in every entry',
      stocke: {
        'tivoro-ventes':
          '[{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","stockId":"7c9e6679-7425-40de-944b-e07fc1f90ae7"}]',
        'tivoro-stocks': '[{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7"}]',
      },
      attendu: {
        'tivoro-stocks': '[{"id":"<uuid-1>"}]',
        'tivoro-ventes': '[{"id":"<uuid-2>","stockId":"<uuid-1>"}]',
      },
    },
    {
      cas: 'time stamps of the run as their distance in days, fixture dates as stored',
      stocke: {
        a: '{"createdAt":"2026-12-17T01:39:58.123Z","jour":"2026-12-17","hier":"2026-12-16"}',
        b: '{"derniere":"2026-12-09T01:40:00.000Z","ms":1765935600000,"fixe":"2026-03-02T09:00:00.000Z","date":"2026-03-02"}',
      },
      attendu: {
        a: '{"createdAt":"<horodatage J>","jour":"<jour J>","hier":"<jour J-1>"}',
        b: '{"derniere":"<horodatage J-8>","ms":1765935600000,"fixe":"2026-03-02T09:00:00.000Z","date":"2026-03-02"}',
      },
    },
  ])('$cas', ({ stocke, attendu }) => {
    expect(normalised(stocke, NOW)).toEqual(attendu);
    expect(Object.keys(normalised(stocke, NOW))).toEqual(Object.keys(attendu));
  });

  it('gives the same record for two runs a few hours apart', () => {
    const run = (now: number, id: string) =>
      normalised({ k: JSON.stringify({ id, createdAt: new Date(now).toISOString(), ms: now }) }, now + 5_000);
    expect(run(NOW, 'aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee')).toEqual(
      run(NOW + 3 * 3_600_000, '11111111-2222-4333-8444-555555555555'),
    );
  });
});
