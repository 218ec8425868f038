import type { EvenementTelechargement } from './clientMiseAJour';

const nombre = (valeur: unknown) => (typeof valeur === 'number' && Number.isFinite(valeur) ? valeur : 0);

/**
 * The download's event handler: turns the plug-in's events into whole percentages. Until the
 * final event the figure stays at 99 at most, even when more bytes arrive than were announced;
 * without an announced length nothing is reported before the end.
 */
export function suivreTelechargement(
  rapporter: (pourcentage: number) => void,
): (evenement: EvenementTelechargement) => void {
  let total = 0;
  let recu = 0;
  return (evenement) => {
    if (evenement.event === 'Started') {
      total = nombre(evenement.data?.contentLength);
    } else if (evenement.event === 'Progress') {
      recu += nombre(evenement.data?.chunkLength);
      if (total !== 0) rapporter(Math.min(99, Math.round((recu / total) * 100)));
    } else {
      rapporter(100);
    }
  };
}
