// A separate screen whose script is loaded with import() rather than carried by the main script,
// so that the first dashboard waits for none of it. The root view fetches every such script once
// its first frame is drawn: by the time a user picks one of these modules its screen is there and
// is drawn in the same frame as the click.
import { createElement, lazy, type ComponentType, type LazyExoticComponent } from 'react';
import { EcranNonCharge } from '../kit/LimiteErreur';

export interface EcranALaDemande<P extends object> {
  /** Draws the screen; while its script is still on its way, the nearest Suspense shows instead. */
  Ecran: ComponentType<P>;
  /** Fetches the script now; a failure is kept for the screen itself to report when shown. */
  precharger(): Promise<void>;
}

export function aLaDemande<P extends object>(charger: () => Promise<ComponentType<P>>): EcranALaDemande<P> {
  let charge: ComponentType<P> | undefined;
  let chargement: Promise<{ default: ComponentType<P> }> | undefined;
  let paresseux: LazyExoticComponent<ComponentType<P>>;
  const obtenir = () =>
    (chargement ??= charger().then(
      (composant) => {
        charge = composant;
        return { default: composant };
      },
      (erreur: unknown) => {
        throw new EcranNonCharge(erreur, reprendre);
      },
    ));
  // React keeps a failed lazy component failed: a new one loads again. Only once the failure was
  // shown (or met beforehand), never while React renders again after it, which would load forever.
  function reprendre() {
    chargement = undefined;
    paresseux = lazy(obtenir);
  }
  reprendre();
  function Ecran(props: P) {
    // Once loaded, the screen itself: a lazy component would still wait for a promise's turn.
    return createElement(charge ?? paresseux, props);
  }
  return { Ecran, precharger: () => obtenir().then(() => undefined, reprendre) };
}
