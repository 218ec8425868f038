import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { sauvegardeAutomatiqueDuJour } from '../backup/sauvegarde.store';
import { LimiteErreur } from '../kit/LimiteErreur';
import { BulleToast, useToast } from '../kit/useToast';
import { DialogueStructure } from '../settings/DialogueStructure';
import { BandeauMiseAJour } from '../update/BandeauMiseAJour';
import { AvertissementIllisibles, BarreHaute, BarreLaterale, Splash } from './cadre';
import { catalogueModules, estModuleConnu, moduleParId, prechargerEcrans } from './catalogue';
import { chargerDemarrage } from './demarrage';
import { DIALOGUES_RACINE, useEcransRacine } from './ecransRacine';
import { sauvegarderAvantMiseAJour } from './miseAJour';
import { useRacine, type RacineInitiale } from '../kit/useRacine';

const DUREE_SPLASH_MS = 900;
export const MARQUE_PREMIER_RENDU = 'tivoro-premier-rendu';

export function VueApplication() {
  // The whole start-up load happens here, once, before anything is painted.
  const [demarrage] = useState(chargerDemarrage);
  if (!demarrage.ok) return <ArretDemarrage message={demarrage.error} />;
  return <Application {...demarrage.value} />;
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

/** The frame, the module on show, and the dialogs of the screens that are parts of the root view. */
function Application(demarrage: RacineInitiale) {
  const [moduleActif, setModuleActifBrut] = useState(catalogueModules[0].id);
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

  // After the first frame, not before it: the separate screens' scripts, so that they open at once.
  useEffect(() => {
    void prechargerEcrans();
  }, []);

  useEffect(() => {
    const minuterie = setTimeout(() => setSplashVisible(false), DUREE_SPLASH_MS);
    return () => clearTimeout(minuterie);
  }, []);

  const setModuleActif = useCallback((id: string) => {
    setModuleActifBrut(estModuleConnu(id) ? id : 'dashboard');
  }, []);

  const ouvrirStructure = useCallback(() => setDialogueStructureOuvert(true), []);
  const fermerStructure = useCallback(() => setDialogueStructureOuvert(false), []);

  const racine = useRacine(demarrage, { setModuleActif, afficherMessage, afficherErreur, ouvrirStructure });
  const ecrans = useEcransRacine(racine);
  // setModuleActif lets only a module of the catalogue through.
  const entree = moduleParId(moduleActif) ?? catalogueModules[0];

  return (
    <>
      {splashVisible && <Splash />}
      <div className="shell">
        <BarreLaterale structure={racine.structure} moduleActif={moduleActif} setModuleActif={setModuleActif} />
        <main className="mainArea">
          <BandeauMiseAJour sauvegarder={sauvegarderAvantMiseAJour} />
          <BarreHaute structure={racine.structure} />
          <AvertissementIllisibles illisibles={demarrage.illisibles} />
          {/* A key per module: a separate screen starts afresh, from storage, each time it is shown. */}
          <LimiteErreur key={entree.id} module={entree.label}>
            {entree.ecran({ racine, ecrans })}
          </LimiteErreur>
        </main>
      </div>
      {dialogueStructureOuvert && <DialogueStructure racine={racine} fermer={fermerStructure} />}
      {/* Keyed by the module shown too: a dialog's fault is told until another module is chosen. */}
      {DIALOGUES_RACINE.map(([nom, module]) => (
        <LimiteErreur key={`${nom}:${entree.id}`} module={module} surErreur={ecrans[nom].fermerDialogues}>
          {ecrans[nom].dialogues()}
        </LimiteErreur>
      ))}
      <BulleToast toast={toast} />
    </>
  );
}
