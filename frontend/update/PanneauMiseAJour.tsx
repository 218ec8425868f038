import { useState, type CSSProperties } from 'react';
import { estDansLeShell } from '../data/bridge';
import { versionApplication } from '../data/version';
import { texteEchec, verifierMiseAJour, type MiseAJourDisponible, type SauvegardeAvantInstallation } from './flux';

type Phase = '' | 'recherche' | 'ajour' | 'installation' | 'erreur';

const styleBouton: CSSProperties = {
  background: '#087445',
  color: '#fff',
  fontWeight: 700,
  border: 0,
  borderRadius: 10,
  padding: '10px 16px',
  marginTop: 10,
};
const styleLigne: CSSProperties = { fontSize: 13, margin: '10px 0 0' };

/**
 * The settings' update panel: the installed version, and a check and install on request; the
 * install backs the data up with `sauvegarder` first.
 */
export function PanneauMiseAJour({ sauvegarder }: { sauvegarder: SauvegardeAvantInstallation }) {
  const [etatMiseAJour, setEtatMiseAJour] = useState<Phase>('');
  const [miseAJourTrouvee, setMiseAJourTrouvee] = useState<MiseAJourDisponible | null>(null);
  const [progressionMiseAJour, setProgressionMiseAJour] = useState(0);
  const [erreurMiseAJour, setErreurMiseAJour] = useState('');

  function rechercherMiseAJour() {
    setEtatMiseAJour('recherche');
    setMiseAJourTrouvee(null);
    setErreurMiseAJour('');
    verifierMiseAJour(sauvegarder).then(
      (offre) => {
        if (offre) {
          setMiseAJourTrouvee(offre);
          setEtatMiseAJour('');
        } else {
          setEtatMiseAJour('ajour');
        }
      },
      (echec: unknown) => {
        setEtatMiseAJour('erreur');
        setErreurMiseAJour(`Vérification impossible : ${texteEchec(echec)}. Une connexion Internet est nécessaire.`);
      },
    );
  }

  function installerMiseAJour() {
    if (!miseAJourTrouvee) return;
    setEtatMiseAJour('installation');
    miseAJourTrouvee.installer(setProgressionMiseAJour).catch((echec: unknown) => {
      setEtatMiseAJour('erreur');
      setErreurMiseAJour(`Installation impossible : ${texteEchec(echec)}.`);
    });
  }

  return (
    <div style={{ background: '#f4f8f5', borderRadius: 11, padding: 15, marginTop: 14 }}>
      <span style={{ fontSize: 12, color: '#54816a' }}>Version installée</span>
      <div style={{ fontWeight: 800, fontSize: 18 }}>v{versionApplication.version}</div>
      <p style={{ ...styleLigne, color: '#3d6450' }}>
        Le logiciel vérifie automatiquement les mises à jour au démarrage lorsqu'Internet est disponible.
      </p>

      {estDansLeShell() && !miseAJourTrouvee && (
        <button
          type="button"
          style={styleBouton}
          disabled={etatMiseAJour === 'recherche'}
          onClick={rechercherMiseAJour}
        >
          {etatMiseAJour === 'recherche' ? 'Recherche…' : '🔄 Rechercher les mises à jour'}
        </button>
      )}

      {miseAJourTrouvee && etatMiseAJour !== 'installation' && (
        <>
          <button type="button" style={styleBouton} onClick={installerMiseAJour}>
            ⬆️ Installer la version {miseAJourTrouvee.version}
          </button>
          <p style={styleLigne}>
            {`Nouvelle version ${miseAJourTrouvee.version} disponible. ${miseAJourTrouvee.notes} Une sauvegarde de vos données est faite avant l'installation.`}
          </p>
        </>
      )}

      {etatMiseAJour === 'ajour' && (
        <p style={{ ...styleLigne, color: '#0d6538' }}>✓ Vous utilisez la dernière version.</p>
      )}

      {etatMiseAJour === 'installation' && (
        <p style={styleLigne}>
          {progressionMiseAJour < 100
            ? `Téléchargement… ${progressionMiseAJour} %`
            : 'Installation… le logiciel va redémarrer.'}
        </p>
      )}

      {etatMiseAJour === 'erreur' && (
        <p role="alert" style={{ ...styleLigne, color: '#a32020' }}>
          {erreurMiseAJour}
        </p>
      )}
    </div>
  );
}
