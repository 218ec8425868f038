import { Component, type ErrorInfo, type ReactNode } from 'react';

interface Props {
  /** The module's name as the sidebar shows it. */
  module: string;
  children: ReactNode;
}

interface Etat {
  enErreur: boolean;
  nonCharge: boolean;
}

/**
 * A screen whose script could not be loaded: nothing of it ran, so nothing of it failed.
 * `reessayer` lets the next showing load it again, once this one has told the user.
 */
export class EcranNonCharge extends Error {
  constructor(
    cause: unknown,
    readonly reessayer: () => void,
  ) {
    super('Script du module impossible à charger', { cause });
    this.name = 'EcranNonCharge';
  }
}

/**
 * Keeps a fault in one screen from blanking the window: the frame and the sidebar stay usable and
 * the user is told which module failed. React catches rendering errors only in a class component.
 */
export class LimiteErreur extends Component<Props, Etat> {
  state: Etat = { enErreur: false, nonCharge: false };

  static getDerivedStateFromError(erreur: unknown): Etat {
    return { enErreur: true, nonCharge: erreur instanceof EcranNonCharge };
  }

  componentDidCatch(erreur: Error, info: ErrorInfo): void {
    if (erreur instanceof EcranNonCharge) erreur.reessayer();
    console.error(`Module ${this.props.module}`, erreur, info.componentStack);
  }

  render() {
    if (!this.state.enErreur) return this.props.children;
    return (
      <section className="panel modulePanel standalonePanel" role="alert">
        <div className="panelTitle">
          <h2>{this.props.module}</h2>
        </div>
        {this.state.nonCharge ? (
          <p>
            Le module « {this.props.module} » n’a pas pu être chargé. Les données enregistrées n’ont pas été modifiées.
            Choisissez un autre module puis revenez à celui-ci, ou fermez puis rouvrez TIVORO.
          </p>
        ) : (
          <p>
            Le module « {this.props.module} » a rencontré une erreur et ne peut pas s’afficher. Les données enregistrées
            n’ont pas été modifiées. Choisissez un autre module dans la barre latérale, ou fermez puis rouvrez TIVORO.
          </p>
        )}
      </section>
    );
  }
}
