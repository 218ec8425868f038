// A separate screen whose script is loaded with import() rather than carried by the main script,
// so that the first dashboard waits for none of it. The root view fetches every such script once
// its first frame is drawn: by the time a user picks one of these modules its screen is there and
// is drawn in the same render as the click.
import { createElement, useEffect, useState, type ComponentType } from 'react';

export interface EcranALaDemande<P extends object> {
  /**
   * Draws the screen. While its script is on its way, a plain line says so; when it cannot be
   * loaded, a French message says so, and the next showing loads it again. Neither has the
   * screen's heading or anything else of it, so nothing waiting for the screen takes them for it.
   */
  Ecran: ComponentType<P>;
  /** Fetches the script now; a failure is kept for the screen to report when shown. */
  precharger(): Promise<void>;
}

export function aLaDemande<P extends object>(
  module: string,
  charger: () => Promise<ComponentType<P>>,
): EcranALaDemande<P> {
  let charge: ComponentType<P> | undefined;
  let chargement: Promise<ComponentType<P>> | undefined;

  function NonCharge() {
    // Once the message has been shown and the module left, its next showing loads it again.
    useEffect(
      () => () => {
        chargement = undefined;
      },
      [],
    );
    return (
      <p className="formWarning" role="alert">
        Le module « {module} » n’a pas pu être chargé. Les données enregistrées n’ont pas été modifiées. Choisissez un
        autre module puis revenez à celui-ci, ou fermez puis rouvrez TIVORO.
      </p>
    );
  }

  function obtenir(): Promise<ComponentType<P>> {
    chargement ??= charger().then(
      (composant) => (charge = composant),
      (): ComponentType<P> => NonCharge,
    );
    return chargement;
  }

  function Ecran(props: P) {
    // The screen is held in state, so that once drawn it stays the same component: it is mounted
    // once, never again when its script arrives or the root view renders.
    const [composant, setComposant] = useState<ComponentType<P> | undefined>(() => charge);
    useEffect(() => {
      if (composant) return;
      let monte = true;
      void obtenir().then((arrive) => {
        if (monte) setComposant(() => arrive);
      });
      return () => {
        monte = false;
      };
    }, [composant]);
    if (!composant) return <p>Ouverture du module « {module} »…</p>;
    return createElement(composant, props);
  }

  return { Ecran, precharger: () => obtenir().then(() => undefined) };
}
