import { useEffect, useEffectEvent, useState, type CSSProperties } from 'react';
import {
  InstallationEnCours,
  texteEchec,
  verifierMiseAJour,
  type MiseAJourDisponible,
  type SauvegardeAvantInstallation,
} from './flux';

const DELAI_VERIFICATION_MS = 4000;

const styleBandeau: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  gap: 14,
  flexWrap: 'wrap',
  background: 'linear-gradient(110deg,#e6f5eb,#f3faf5)',
  border: '1px solid #b9d9c4',
  borderRadius: 14,
  padding: '12px 16px',
  marginBottom: 18,
  color: '#0d4b2b',
};
const styleNote: CSSProperties = { fontSize: 13, color: '#3d6450', margin: '2px 0 0' };
// Beside the sign and the buttons, whatever the length of the notes.
const styleTexte: CSSProperties = { flex: '1 1 320px', minWidth: 0 };
// Release notes may be of any length: the banner keeps a few lines of them, the rest scrolls inside.
const styleNotes: CSSProperties = {
  ...styleNote,
  maxHeight: '8em',
  overflowY: 'auto',
  overflowWrap: 'anywhere',
};
const styleEchec: CSSProperties = { fontSize: 13, color: '#a32020', margin: '2px 0 0' };
const styleBoutons: CSSProperties = { display: 'flex', gap: 8, marginLeft: 'auto' };
const styleBouton: CSSProperties = { borderRadius: 10, padding: '9px 14px', fontWeight: 700 };
const stylePlusTard: CSSProperties = {
  ...styleBouton,
  background: 'transparent',
  border: '1px solid #b9d6c2',
  color: '#0d6538',
};
const styleInstaller: CSSProperties = {
  ...styleBouton,
  background: '#0d6538',
  color: '#fff',
  border: 0,
};

function BarreProgression({ pourcentage }: { pourcentage: number }) {
  return (
    <div
      role="progressbar"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={pourcentage}
      style={{ width: 180, height: 8, borderRadius: 99, background: '#d6eadd', overflow: 'hidden' }}
    >
      <div
        style={{
          width: `${pourcentage}%`,
          height: '100%',
          borderRadius: 99,
          background: '#0d6538',
          transition: 'width 0.3s',
        }}
      />
    </div>
  );
}

/**
 * The update banner: checks once, a few seconds after the page loads, and shows only an offer;
 * its install backs the data up with `sauvegarder` first.
 */
export function BandeauMiseAJour({ sauvegarder }: { sauvegarder: SauvegardeAvantInstallation }) {
  const [miseAJourTrouvee, setMiseAJourTrouvee] = useState<MiseAJourDisponible | null>(null);
  const [progressionMiseAJour, setProgressionMiseAJour] = useState<number | null>(null);
  const [erreurMiseAJour, setErreurMiseAJour] = useState('');

  // The one check reads the backup writer of the moment it runs, without being started again by a new one.
  const verifier = useEffectEvent(() => verifierMiseAJour(sauvegarder));
  useEffect(() => {
    let present = true;
    const minuteur = setTimeout(() => {
      // A failed check is not worth interrupting the user: the settings panel can check again.
      verifier().then(
        (offre) => {
          if (present && offre) setMiseAJourTrouvee(offre);
        },
        () => {},
      );
    }, DELAI_VERIFICATION_MS);
    return () => {
      present = false;
      clearTimeout(minuteur);
    };
  }, []);

  if (!miseAJourTrouvee) return null;

  function installerMiseAJour(offre: MiseAJourDisponible) {
    setErreurMiseAJour('');
    setProgressionMiseAJour(0);
    offre.installer(setProgressionMiseAJour).catch((echec: unknown) => {
      setProgressionMiseAJour(null);
      const conseil = echec instanceof InstallationEnCours ? '' : ' Vérifiez la connexion Internet et réessayez.';
      setErreurMiseAJour(`Installation impossible : ${texteEchec(echec)}.${conseil}`);
    });
  }

  const titre = `Nouvelle version ${miseAJourTrouvee.version} disponible`;
  return (
    <div role="status" style={styleBandeau}>
      <span aria-hidden="true" style={{ fontSize: 22 }}>
        ⬆️
      </span>
      <div style={styleTexte}>
        <strong>{titre}</strong>
        {progressionMiseAJour === null ? (
          <>
            <p style={styleNotes} tabIndex={0}>
              {miseAJourTrouvee.notes || 'Améliorations et corrections.'}
            </p>
            {erreurMiseAJour && <p style={styleEchec}>{erreurMiseAJour}</p>}
          </>
        ) : (
          <p style={styleNote}>
            {progressionMiseAJour < 100
              ? `Téléchargement… ${progressionMiseAJour} %`
              : 'Installation… le logiciel va redémarrer.'}
          </p>
        )}
      </div>
      {progressionMiseAJour === null ? (
        <div style={styleBoutons}>
          <button type="button" style={stylePlusTard} onClick={() => setMiseAJourTrouvee(null)}>
            Plus tard
          </button>
          <button type="button" style={styleInstaller} onClick={() => installerMiseAJour(miseAJourTrouvee)}>
            Installer maintenant
          </button>
        </div>
      ) : (
        <BarreProgression pourcentage={progressionMiseAJour} />
      )}
    </div>
  );
}
