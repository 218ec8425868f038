// The root view's frame around the module on show: the splash, the sidebar, the top bar and the
// warning about registers unreadable at start-up.
import { versionApplication } from '../data/version';
import type { Structure } from '../data/types';
import type { NomRegistreLu } from '../kit/racine';
import { catalogueModules } from './catalogue';

const NOMS_REGISTRES: Record<NomRegistreLu, string> = {
  producteurs: 'Producteurs',
  exploitations: 'Exploitations',
  recoltes: 'Récoltes',
  articlesStock: 'Stocks',
  mouvementsStock: 'Mouvements de stock',
  operationsFinancieres: 'Finances',
  entreesStock: 'Entrées en stock des récoltes',
  clients: 'Clients',
  ventes: 'Ventes',
  encaissements: 'Encaissements',
};

export function Splash() {
  return (
    <div className="splash" role="status" aria-label="Chargement de TIVORO Quorel">
      <img src="/logo-tivoro.png" alt="" />
      <strong>TIVORO Quorel</strong>
      <i />
    </div>
  );
}

interface PropsBarreLaterale {
  structure: Structure;
  moduleActif: string;
  setModuleActif(id: string): void;
}

export function BarreLaterale({ structure, moduleActif, setModuleActif }: PropsBarreLaterale) {
  return (
    <aside className="sidebar">
      <div className="brand">
        <img src="/logo-tivoro.png" alt="Logo TIVORO" />
        <div>
          <strong>TIVORO</strong>
          <span>QUOREL</span>
        </div>
      </div>
      <div className="workspace">
        <span>Structure active</span>
        <strong>{structure.nom || 'À configurer'}</strong>
      </div>
      <nav aria-label="Modules TIVORO">
        {catalogueModules.map((entree) => (
          <button
            type="button"
            key={entree.id}
            className={entree.id === moduleActif ? 'active' : undefined}
            onClick={() => setModuleActif(entree.id)}
          >
            <span className="moduleIcon">{entree.icon}</span>
            <span>
              <strong>{entree.label}</strong>
              <small>{entree.description}</small>
            </span>
          </button>
        ))}
      </nav>
      <div className="sidebarFooter">
        <small>v{versionApplication.version}</small>
      </div>
    </aside>
  );
}

export function BarreHaute({ structure }: { structure: Structure }) {
  return (
    <header className="topbar">
      <div>
        <span className="eyebrow">APPLICATION DESKTOP PROFESSIONNELLE</span>
        <h1>Bonjour, {structure.responsable || 'Administrateur'}</h1>
        <p>{structure.nom} · votre espace TIVORO est prêt.</p>
      </div>
      <div className="topActions">
        <button type="button" className="iconButton" title="Aide">
          ?
        </button>
      </div>
    </header>
  );
}

export function AvertissementIllisibles({ illisibles }: { illisibles: ReadonlySet<NomRegistreLu> }) {
  if (illisibles.size === 0) return null;
  const noms = [...illisibles].map((nom) => NOMS_REGISTRES[nom]);
  return (
    <div className="formWarning registreIllisible" role="alert">
      Registre illisible : {noms.join(', ')}. Les données enregistrées sont conservées telles quelles et ne seront pas
      écrasées ; restaurez une sauvegarde ou faites-les vérifier.
    </div>
  );
}
