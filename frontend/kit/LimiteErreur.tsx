import { Component, type ErrorInfo, type ReactNode } from 'react';

interface Props {
  /** The module's name as the sidebar shows it. */
  module: string;
  /** Told once the fault is caught: a dialog that failed is closed, so that it is not drawn again. */
  surErreur?(): void;
  children: ReactNode;
}

interface Etat {
  enErreur: boolean;
}

/**
 * Keeps a fault in one screen from blanking the window: the frame and the sidebar stay usable and
 * the user is told which module failed. React catches rendering errors only in a class component.
 */
export class LimiteErreur extends Component<Props, Etat> {
  state: Etat = { enErreur: false };

  static getDerivedStateFromError(): Etat {
    return { enErreur: true };
  }

  componentDidCatch(erreur: Error, info: ErrorInfo): void {
    console.error(`Module ${this.props.module}`, erreur, info.componentStack);
    this.props.surErreur?.();
  }

  render() {
    if (!this.state.enErreur) return this.props.children;
    return (
      <section className="panel modulePanel standalonePanel" role="alert">
        <div className="panelTitle">
          <h2>{this.props.module}</h2>
        </div>
        <p>
          Le module « {this.props.module} » a rencontré une erreur et ne peut pas s’afficher. Les données enregistrées
          n’ont pas été modifiées. Choisissez un autre module dans la barre latérale, ou fermez puis rouvrez TIVORO.
        </p>
      </section>
    );
  }
}
