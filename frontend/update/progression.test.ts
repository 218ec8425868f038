import { describe, expect, it } from 'vitest';
import type { EvenementTelechargement } from './clientMiseAJour';
import { suivreTelechargement } from './progression';

function rapports(evenements: EvenementTelechargement[]): number[] {
  const vus: number[] = [];
  const suivre = suivreTelechargement((p) => vus.push(p));
  evenements.forEach(suivre);
  return vus;
}

const debut = (contentLength?: number): EvenementTelechargement => ({
  event: 'Started',
  data: contentLength === undefined ? {} : { contentLength },
});
const morceau = (chunkLength: number): EvenementTelechargement => ({
  event: 'Progress',
  data: { chunkLength },
});
const fin: EvenementTelechargement = { event: 'Finished' };

describe('download progress', () => {
  it.each([
    {
      cas: '1,000 bytes in chunks of 125 round halves up and hold 99 until the end',
      evenements: [debut(1000), ...Array.from({ length: 8 }, () => morceau(125)), fin],
      attendu: [13, 25, 38, 50, 63, 75, 88, 99, 100],
    },
    {
      cas: 'no announced length reports only the end',
      evenements: [debut(), morceau(500), morceau(500), fin],
      attendu: [100],
    },
    {
      cas: 'more bytes than announced stay at 99',
      evenements: [debut(100), morceau(80), morceau(80), morceau(80), fin],
      attendu: [80, 99, 99, 100],
    },
    {
      cas: 'a length of 0 reports only the end',
      evenements: [debut(0), morceau(10), fin],
      attendu: [100],
    },
  ])('$cas', ({ evenements, attendu }) => {
    expect(rapports(evenements)).toEqual(attendu);
  });
});
