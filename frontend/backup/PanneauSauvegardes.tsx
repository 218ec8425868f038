import { useEffect, useRef, useState, type ChangeEvent, type CSSProperties, type RefObject } from 'react';
import { champ } from '../data/champs';
import { enTexte } from '../data/vue';
import { formatNombre } from '../data/nombres';
import { restaurerSauvegarde, verifierSauvegarde, type SauvegardeVerifiee } from './restauration';
import { dateHeureLongue, enregistrementsEnFrancais, sauvegardeAncienne } from './sauvegarde.rules';
import {
  activerSauvegardeAuto,
  creerSauvegarde,
  derniereSauvegarde,
  enregistrementsActuels,
  ouvrirDossierSauvegardes,
  sauvegardeAutoActive,
} from './sauvegarde.store';

const DELAI_RECHARGEMENT_MS = 1500;
const ORANGE = '#a85b13';
const VERT = '#087445';

interface MessagePanneau {
  type: 'ok' | 'erreur';
  texte: string;
}

function messageDe(echec: unknown): string {
  return echec instanceof Error ? echec.message : String(echec);
}

/**
 * Scrolls the page just enough to show `element` whenever `cle` changes to something: the panel
 * lies low on the settings screen, and what a pick or a restore answers opens under its buttons,
 * below the window's edge, where it would look as if nothing had happened.
 */
function useMontrer(element: RefObject<HTMLElement | null>, cle: unknown) {
  useEffect(() => {
    if (cle) element.current?.scrollIntoView({ block: 'nearest' });
  }, [element, cle]);
}

/** The backups of the settings screen: last backup, records, switch, backup, folder and restore. */
export function PanneauSauvegardes({ titre }: { titre: CSSProperties }) {
  const [derniere, setDerniere] = useState(derniereSauvegarde);
  const [autoActive, setAutoActive] = useState(sauvegardeAutoActive);
  const [occupe, setOccupe] = useState(false);
  const [message, setMessage] = useState<MessagePanneau | null>(null);
  const [verifiee, setVerifiee] = useState<SauvegardeVerifiee | null>(null);
  const selecteur = useRef<HTMLInputElement>(null);
  const ligneMessage = useRef<HTMLParagraphElement>(null);
  const boiteConfirmation = useRef<HTMLDivElement>(null);
  useMontrer(ligneMessage, message);
  useMontrer(boiteConfirmation, verifiee);

  const enregistrements = enregistrementsActuels();
  const ancienne = sauvegardeAncienne(derniere, new Date());

  function basculerAuto(actif: boolean) {
    if (activerSauvegardeAuto(actif).ok) setAutoActive(actif);
  }

  async function sauvegarderMaintenant() {
    setOccupe(true);
    setMessage(null);
    try {
      const resultat = await creerSauvegarde('manuelle');
      setDerniere(derniereSauvegarde());
      setMessage({
        type: 'ok',
        texte: `Sauvegarde terminée : ${enregistrementsEnFrancais(resultat.enregistrements)} dans « ${resultat.chemin} ».`,
      });
    } catch (echec) {
      setMessage({ type: 'erreur', texte: `Sauvegarde impossible : ${messageDe(echec)}` });
    } finally {
      setOccupe(false);
    }
  }

  async function ouvrirDossier() {
    try {
      await ouvrirDossierSauvegardes();
    } catch (echec) {
      setMessage({ type: 'erreur', texte: messageDe(echec) });
    }
  }

  async function fichierChoisi(evenement: ChangeEvent<HTMLInputElement>) {
    const fichier = evenement.target.files?.[0];
    // Reset at once, so that picking the same file again verifies it again.
    evenement.target.value = '';
    if (!fichier) return;
    setMessage(null);
    setVerifiee(null);
    try {
      const lue = await verifierSauvegarde(fichier);
      if (lue.ok) setVerifiee(lue.value);
      else setMessage({ type: 'erreur', texte: lue.error });
    } catch (echec) {
      // Not a refusal of the file: the page could not read it or compute its digest.
      setMessage({ type: 'erreur', texte: messageDe(echec) });
    }
  }

  async function restaurer(sauvegarde: SauvegardeVerifiee) {
    setOccupe(true);
    const restauree = await restaurerSauvegarde(sauvegarde);
    if (!restauree.ok) {
      setMessage({ type: 'erreur', texte: restauree.error });
      setOccupe(false);
      return;
    }
    // Busy until the reload: the registers in memory are the former ones.
    setMessage({
      type: 'ok',
      texte: 'Restauration terminée. Le logiciel redémarre avec les données de la sauvegarde…',
    });
    setTimeout(() => window.location.reload(), DELAI_RECHARGEMENT_MS);
  }

  return (
    <div className="sauvegardes">
      <h2 style={titre}>💾 Données et sauvegardes</h2>
      <div className="tuilesSauvegarde">
        <div>
          <small>Dernière sauvegarde</small>
          <strong style={{ color: ancienne ? ORANGE : VERT }}>
            {derniere === null ? 'Aucune sauvegarde' : dateHeureLongue(derniere)}
          </strong>
        </div>
        <div>
          <small>Données actuelles</small>
          <strong>{enregistrementsEnFrancais(enregistrements)}</strong>
        </div>
        <label>
          <input type="checkbox" checked={autoActive} onChange={(e) => basculerAuto(e.target.checked)} />
          <span>
            <strong>Sauvegarde automatique</strong>
            <small>une par jour au démarrage, 14 jours conservés</small>
          </span>
        </label>
      </div>

      <div className="actionsSauvegarde">
        <button type="button" disabled={occupe} onClick={() => void sauvegarderMaintenant()}>
          💾 Sauvegarder maintenant
        </button>
        <button type="button" className="secondary" onClick={() => void ouvrirDossier()}>
          📂 Ouvrir le dossier des sauvegardes
        </button>
        <button type="button" className="secondary" disabled={occupe} onClick={() => selecteur.current?.click()}>
          ♻️ Restaurer une sauvegarde…
        </button>
        <input
          ref={selecteur}
          type="file"
          accept=".json,application/json"
          hidden
          aria-label="Fichier de sauvegarde"
          onChange={(e) => void fichierChoisi(e)}
        />
      </div>

      {message && (
        <p ref={ligneMessage} role="status" className={`messageSauvegarde ${message.type}`}>
          {message.texte}
        </p>
      )}

      {verifiee && (
        <ConfirmationRestauration
          boite={boiteConfirmation}
          verifiee={verifiee}
          actuels={enregistrements}
          occupe={occupe}
          annuler={() => setVerifiee(null)}
          confirmer={() => void restaurer(verifiee)}
        />
      )}

      <p className="conseilSauvegarde">
        Les sauvegardes sont enregistrées dans <strong>Documents › TIVORO Sauvegardes</strong>. Copiez ce dossier{' '}
        <strong>chaque semaine sur une clé USB</strong> rangée hors du bureau : en cas de panne, de vol ou de changement
        d'ordinateur, il suffit d'installer le logiciel et de restaurer la dernière sauvegarde.
      </p>
    </div>
  );
}

interface PropsConfirmation {
  boite: RefObject<HTMLDivElement | null>;
  verifiee: SauvegardeVerifiee;
  /** The records stored now, which the backup replaces. */
  actuels: number;
  occupe: boolean;
  annuler(): void;
  confirmer(): void;
}

/** What the picked file holds, and the confirmation: every value of the file is shown as text. */
function ConfirmationRestauration({ boite, verifiee, actuels, occupe, annuler, confirmer }: PropsConfirmation) {
  const { produit, creeLe } = verifiee.sauvegarde;
  return (
    <div ref={boite} className="confirmationRestauration">
      <strong>Restaurer cette sauvegarde ?</strong>
      <ul>
        <li>
          Logiciel : {enTexte(champ(produit, 'nom'))} (version {enTexte(champ(produit, 'version'))})
        </li>
        <li>Créée le : {dateHeureLongue(creeLe)}</li>
        <li>
          Contenu : {enregistrementsEnFrancais(verifiee.enregistrements)} dans {formatNombre(verifiee.tables)}{' '}
          registre(s)
        </li>
        <li>Contrôle d'intégrité : ✓ fichier complet et non modifié</li>
      </ul>
      <p>
        Toutes les données actuelles ({enregistrementsEnFrancais(actuels)}) seront <strong>remplacées</strong>. Une
        copie de sécurité de l'état actuel est d'abord enregistrée automatiquement (« avant-restauration »).
      </p>
      <div className="modalActions">
        <button type="button" className="secondary" disabled={occupe} onClick={annuler}>
          Annuler
        </button>
        <button type="button" className="remplacerDonnees" disabled={occupe} onClick={confirmer}>
          Remplacer mes données par cette sauvegarde
        </button>
      </div>
    </div>
  );
}
