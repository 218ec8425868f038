import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { EcranConseillerIntelligent } from '../analysis/EcranConseillerIntelligent';
import { EcranDecision } from '../analysis/EcranDecision';
import { EcranMeteoAlertes } from '../analysis/EcranMeteoAlertes';
import { EcranPrevisions } from '../analysis/EcranPrevisions';
import { EcranTableauNational } from '../analysis/EcranTableauNational';
import { useEcranRecoltes } from '../harvests/EcranRecoltes';
import { useEcranStocks } from '../harvests/useEcranStocks';
import { EcranCultures } from '../registers/EcranCultures';
import { EcranCarteSig } from '../map/EcranCarteSig';
import { useEcranExploitations } from '../registers/EcranExploitations';
import { EcranParcelles } from '../registers/EcranParcelles';
import { useEcranProducteurs } from '../registers/EcranProducteurs';
import { useEcranCommercialisation } from '../sales/useEcranCommercialisation';
import { useEcranFinances } from '../sales/useEcranFinances';
import { BandeauMiseAJour } from '../update/BandeauMiseAJour';
import { catalogueModules, estModuleConnu, moduleParId, type Module } from './catalogue';
import { chargerDemarrage, type HorsRegistres, type Registres } from './demarrage';
import { vueRegistre } from '../data/vue';
import { versionApplication } from '../data/version';
import type { EntreeStockRecolte } from '../data/types';
import { DialogueStructure } from '../settings/DialogueStructure';
import { ECRITURES, ecrireChangements } from './ecritureRacine';
import { EcranParametres, styleTitreParametres } from '../settings/EcranParametres';
import { PanneauMiseAJour } from '../update/PanneauMiseAJour';
import { EcranUtilisateurs } from '../users/EcranUtilisateurs';
import { EcranEquipements } from '../operations/EcranEquipements';
import { EcranFormations } from '../operations/EcranFormations';
import { EcranLogistique } from '../operations/EcranLogistique';
import { EcranQualiteTracabilite } from '../operations/EcranQualiteTracabilite';
import { EcranRessourcesHumaines } from '../operations/EcranRessourcesHumaines';
import { EcranTransformation } from '../operations/EcranTransformation';
import { EnConstruction } from '../kit/EnConstruction';
import { PanneauSauvegardes } from '../backup/PanneauSauvegardes';
import { creerSauvegarde, sauvegardeAutomatiqueDuJour } from '../backup/sauvegarde.store';
import { calculerIndicateurs } from '../data/indicateurs';
import { nomExploitation, nomProducteur } from '../data/noms';
import type { NomRegistreLu, RacineComplete, RegistresEcrits } from '../kit/racine';
import { TableauDeBord } from '../dashboard/TableauDeBord';
import { EcranRapports } from '../reports/EcranRapports';
import { BulleToast, useToast } from '../kit/useToast';
import { LimiteErreur } from '../kit/LimiteErreur';
import type { Structure } from '../data/types';

const DUREE_SPLASH_MS = 900;
export const MARQUE_PREMIER_RENDU = 'tivoro-premier-rendu';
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

/** The update flow's backup before an install: a manual one. */
const sauvegarderAvantMiseAJour = () => creerSauvegarde('manuelle');

export function VueApplication() {
  // The whole start-up load happens here, once, before anything is painted.
  const [demarrage] = useState(chargerDemarrage);
  if (!demarrage.ok) return <ArretDemarrage message={demarrage.message} />;
  return (
    <Application
      registresInitiaux={demarrage.registres}
      horsRegistreInitial={demarrage.horsRegistre}
      illisibles={demarrage.illisibles}
      structureInitiale={demarrage.structure}
    />
  );
}

function ArretDemarrage({ message }: { message: string }) {
  return (
    <div className="startupStop" role="alert">
      <section className="panel">
        <span className="eyebrow">DÉMARRAGE INTERROMPU</span>
        <h1>TIVORO Quorel n’a pas pu ouvrir les registres</h1>
        <p>
          <strong>{message}</strong>
        </p>
        <p>
          Aucune donnée n’a été modifiée par cet écran. Fermez puis rouvrez TIVORO pour relancer la reprise ; si le
          message revient, faites vérifier les données ou restaurez une sauvegarde.
        </p>
      </section>
    </div>
  );
}

interface PropsApplication {
  registresInitiaux: Registres;
  horsRegistreInitial: HorsRegistres;
  illisibles: ReadonlySet<NomRegistreLu>;
  structureInitiale: Structure;
}

function Application({ registresInitiaux, horsRegistreInitial, illisibles, structureInitiale }: PropsApplication) {
  const [registres, setRegistres] = useState(registresInitiaux);
  // Handlers may call remplacer several times in one event: each call must see the lists that the
  // previous one stored, not those of the last render.
  const courant = useRef(registres);
  const horsRegistre = useRef(horsRegistreInitial);
  const [structure, setStructure] = useState(structureInitiale);
  const [moduleActif, setModuleActifBrut] = useState('dashboard');
  const [splashVisible, setSplashVisible] = useState(true);
  const [dialogueStructureOuvert, setDialogueStructureOuvert] = useState(false);
  const toast = useToast();
  const { afficherMessage, afficherErreur } = toast;

  // Marks when the first frame's DOM is in place, so benchmarks can read it in any web view.
  useLayoutEffect(() => {
    performance.mark(MARQUE_PREMIER_RENDU);
  }, []);

  // Once per mount, not awaited: the automatic backup decides by itself whether to run and
  // never fails. The guard keeps a development re-run of the effects from starting a second one.
  const sauvegardeLancee = useRef(false);
  useEffect(() => {
    if (sauvegardeLancee.current) return;
    sauvegardeLancee.current = true;
    void sauvegardeAutomatiqueDuJour();
  }, []);

  useEffect(() => {
    const minuterie = setTimeout(() => setSplashVisible(false), DUREE_SPLASH_MS);
    return () => clearTimeout(minuterie);
  }, []);

  const setModuleActif = useCallback((id: string) => {
    setModuleActifBrut(estModuleConnu(id) ? id : 'dashboard');
  }, []);

  useEffect(() => {
    if (!estModuleConnu(moduleActif)) setModuleActifBrut('dashboard');
  }, [moduleActif]);

  const garder = useCallback((changements: Partial<Registres>) => {
    courant.current = { ...courant.current, ...changements };
    setRegistres(courant.current);
  }, []);

  // Lists a handler wrote itself arrive as stored: the screens get their records.
  const adopter = useCallback(
    (stockes: Partial<Registres>) => {
      const vues: Partial<Registres> = { ...stockes };
      for (const [nom] of ECRITURES) {
        const liste = stockes[nom];
        if (liste === undefined) continue;
        const vue = vueRegistre<never>(liste);
        horsRegistre.current = { ...horsRegistre.current, [nom]: vue.horsRegistre };
        Object.assign(vues, { [nom]: vue.liste });
      }
      if (stockes.entreesStock) vues.entreesStock = vueRegistre<EntreeStockRecolte>(stockes.entreesStock).liste;
      garder(vues);
    },
    [garder],
  );

  const remplacer = useCallback(
    (changements: Partial<RegistresEcrits>, consultes: readonly NomRegistreLu[] = []): boolean => {
      const ecrit = ecrireChangements(changements, courant.current, illisibles, horsRegistre.current, consultes);
      if (!ecrit.ok) {
        afficherErreur(ecrit.error);
        return false;
      }
      garder(changements);
      return true;
    },
    [garder, afficherErreur, illisibles],
  );

  const ouvrirStructure = useCallback(() => setDialogueStructureOuvert(true), []);
  const fermerStructure = useCallback(() => setDialogueStructureOuvert(false), []);

  // Computed once per change of the registers, not on every render (a keystroke in a search).
  const indicateurs = useMemo(() => calculerIndicateurs(registres, new Date()), [registres]);

  const racine: RacineComplete = {
    ...registres,
    structure,
    indicateurs,
    remplacer,
    adopter,
    estIllisible: (nom) => illisibles.has(nom),
    setStructure,
    setModuleActif,
    afficherMessage,
    afficherErreur,
    ouvrirStructure,
    nomProducteur: (id) => nomProducteur(courant.current.producteurs, id),
    nomExploitation: (id) => nomExploitation(courant.current.exploitations, id),
  };

  // The screens that are parts of the root view keep their state here, so it survives a change
  // of module; they are called on every render, whichever module is shown.
  const producteurs = useEcranProducteurs(racine);
  const exploitations = useEcranExploitations(racine);
  const recoltes = useEcranRecoltes(racine);
  const stocks = useEcranStocks(racine);
  const commercialisation = useEcranCommercialisation(racine);
  const finances = useEcranFinances(racine);

  function ecranActif(): ReactNode {
    switch (moduleActif) {
      case 'dashboard':
        return (
          <TableauDeBord
            producteurs={registres.producteurs}
            nombreExploitations={registres.exploitations.length}
            indicateurs={racine.indicateurs}
            setModuleActif={setModuleActif}
            ouvrirNouvelleExploitation={exploitations.ouvrirNouvelleExploitation}
            ouvrirNouveauProducteur={producteurs.ouvrirNouveauProducteur}
            ouvrirModificationProducteur={producteurs.ouvrirModificationProducteur}
            ouvrirStructure={ouvrirStructure}
          />
        );
      case 'producteurs':
        return producteurs.ecran();
      case 'exploitations':
        return exploitations.ecran();
      case 'parcelles':
        return <EcranParcelles exploitations={registres.exploitations} />;
      case 'cultures':
        return <EcranCultures />;
      case 'recoltes':
        return recoltes.ecran();
      case 'stocks':
        return stocks.ecran();
      case 'intrants':
        return stocks.ecranIntrants();
      case 'commercialisation':
        return commercialisation.ecran();
      case 'finances':
        return finances.ecran();
      case 'rapports':
        return <EcranRapports {...racine} />;
      case 'carte':
        return <EcranCarteSig />;
      case 'utilisateurs':
        return <EcranUtilisateurs />;
      case 'formations':
        return <EcranFormations />;
      case 'qualite-tracabilite':
        return <EcranQualiteTracabilite />;
      case 'logistique':
        return <EcranLogistique />;
      case 'transformation':
        return <EcranTransformation />;
      case 'ressources-humaines':
        return <EcranRessourcesHumaines />;
      case 'equipements':
        return <EcranEquipements />;
      case 'meteo-alertes':
        return <EcranMeteoAlertes />;
      case 'decision':
        return <EcranDecision />;
      case 'conseiller-intelligent':
        return <EcranConseillerIntelligent />;
      case 'previsions':
        return <EcranPrevisions />;
      case 'national':
        return <EcranTableauNational />;
      case 'parametres':
        return (
          <EcranParametres
            structure={structure}
            onEditStructure={ouvrirStructure}
            protection={<PanneauSauvegardes titre={styleTitreParametres} />}
            miseAJour={<PanneauMiseAJour sauvegarder={sauvegarderAvantMiseAJour} />}
          />
        );
      default: {
        const entree = moduleParId(moduleActif);
        return entree ? <EnConstruction titre={entree.label} /> : <PanneauModulePrevu moduleActif={moduleActif} />;
      }
    }
  }

  const registresIllisibles = [...illisibles].map((nom) => NOMS_REGISTRES[nom]);

  return (
    <>
      {splashVisible && (
        <div className="splash" role="status" aria-label="Chargement de TIVORO Quorel">
          <img src="/logo-tivoro.png" alt="" />
          <strong>TIVORO Quorel</strong>
          <i />
        </div>
      )}
      <div className="shell">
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
        <main className="mainArea">
          <BandeauMiseAJour sauvegarder={sauvegarderAvantMiseAJour} />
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
          {registresIllisibles.length > 0 && (
            <div className="formWarning registreIllisible" role="alert">
              Registre illisible : {registresIllisibles.join(', ')}. Les données enregistrées sont conservées telles
              quelles et ne seront pas écrasées ; restaurez une sauvegarde ou faites-les vérifier.
            </div>
          )}
          {/* A key per module: a separate screen starts afresh, from storage, each time it is shown. */}
          <LimiteErreur key={moduleActif} module={moduleParId(moduleActif)?.label ?? moduleActif}>
            {ecranActif()}
          </LimiteErreur>
        </main>
      </div>
      {dialogueStructureOuvert && <DialogueStructure racine={racine} fermer={fermerStructure} />}
      <LimiteErreur module="Producteurs">{producteurs.dialogues()}</LimiteErreur>
      <LimiteErreur module="Exploitations">{exploitations.dialogues()}</LimiteErreur>
      <LimiteErreur module="Commercialisation">{commercialisation.dialogues()}</LimiteErreur>
      <LimiteErreur module="Finances">{finances.dialogues()}</LimiteErreur>
      <LimiteErreur module="Stocks">{stocks.dialogues()}</LimiteErreur>
      <LimiteErreur module="Récoltes">{recoltes.dialogues()}</LimiteErreur>
      <BulleToast toast={toast} />
    </>
  );
}

/** For an id that names no screen at all; the module guard normally brings the dashboard back first. */
function PanneauModulePrevu({ moduleActif }: { moduleActif: string }) {
  const entree: Module = moduleParId(moduleActif) ?? catalogueModules[0];
  return (
    <section className="panel modulePanel standalonePanel">
      <div className="panelTitle">
        <h2>{entree.label}</h2>
        <span>{moduleActif}</span>
      </div>
      <p>{entree.description}. Ce module sera intégré sans modifier le moteur Desktop validé.</p>
      <div className="placeholder">
        <span className="largeIcon">{entree.icon}</span>
        <strong>{entree.label}</strong>
        <span>Prévu dans une prochaine version métier</span>
      </div>
    </section>
  );
}
