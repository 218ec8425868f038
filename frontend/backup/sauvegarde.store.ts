// Writing backups: the document built from the whole of local storage, saved by the host into
// its backup folder or, in a plain browser, downloaded; then the bookkeeping of the last backup.
import { estDansLeShell, invoquer } from '../data/bridge';
import { champ, texte } from '../data/champs';
import { CLES } from '../data/registres';
import { ecrireTexte, lireTexte, lireTexteOuEchec, toutesLesCles } from '../data/storage';
import type { Result } from '../data/resultat';
import {
  compterEnregistrements,
  empreinteDonnees,
  estCleCopiee,
  FORMAT_SAUVEGARDE,
  horodatageSauvegarde,
  nomFichierTelecharge,
  produitCourant,
  type Motif,
  type Sauvegarde,
} from './sauvegarde.rules';

export interface ResultatSauvegarde {
  /** Where the backup went, as the user is shown it. */
  chemin: string;
  dossier: string;
  enregistrements: number;
}

export const DOSSIER_NAVIGATEUR = 'Téléchargements du navigateur';
const DUREE_LIEN_MS = 30_000;

/** The keys a backup copies now, in the order of their UTF-16 code units. */
export function clesSauvegardees(): string[] {
  return toutesLesCles().filter(estCleCopiee).sort();
}

// `donnees` is built from its entries, never by assignment: a key such as "__proto__" would set
// the object's prototype instead of becoming a member, and its entry would be left out.

/** The records that a backup made now would hold. */
export function enregistrementsActuels(): number {
  return compterEnregistrements(Object.fromEntries(clesSauvegardees().map((cle) => [cle, lireTexte(cle) ?? ''])));
}

/** The document of the whole of storage now. Storage is read before the first wait. */
export async function construireSauvegarde(): Promise<Sauvegarde> {
  const donnees: Record<string, string> = Object.fromEntries(
    clesSauvegardees().map((cle) => {
      const lu = lireTexteOuEchec(cle);
      if (!lu.ok) throw new Error(lu.error);
      return [cle, lu.value ?? ''];
    }),
  );
  const creeLe = new Date().toISOString();
  const enregistrements = compterEnregistrements(donnees);
  const controle = await empreinteDonnees(donnees);
  return {
    format: FORMAT_SAUVEGARDE,
    versionFormat: 1,
    produit: { ...produitCourant },
    creeLe,
    enregistrements,
    controle,
    donnees,
  };
}

function telecharger(nom: string, contenu: string): void {
  const adresse = URL.createObjectURL(new Blob([contenu], { type: 'application/json' }));
  const lien = document.createElement('a');
  lien.href = adresse;
  lien.download = nom;
  document.body.appendChild(lien);
  lien.click();
  lien.remove();
  setTimeout(() => URL.revokeObjectURL(adresse), DUREE_LIEN_MS);
}

/**
 * Saves a backup of the whole of storage. Rejects with the host's French text, or with the
 * failure met while building the document; the last backup is recorded only after success.
 */
export async function creerSauvegarde(motif: Motif): Promise<ResultatSauvegarde> {
  const sauvegarde = await construireSauvegarde();
  const contenu = JSON.stringify(sauvegarde);
  const horodatage = horodatageSauvegarde(motif === 'auto');
  let chemin: string;
  let dossier: string;
  if (estDansLeShell()) {
    const enregistre = await invoquer('save_backup', { contenu, horodatage, motif });
    chemin = texte(champ(enregistre, 'path'));
    dossier = texte(champ(enregistre, 'dossier'));
  } else {
    const nom = nomFichierTelecharge(motif, horodatage);
    telecharger(nom, contenu);
    chemin = `${DOSSIER_NAVIGATEUR} / ${nom}`;
    dossier = DOSSIER_NAVIGATEUR;
  }
  // The backup is made: a refused note of it changes nothing of that.
  if (ecrireTexte(CLES.sauvegardeDerniere, sauvegarde.creeLe).ok && motif === 'auto') {
    ecrireTexte(CLES.sauvegardeDerniereAuto, horodatageSauvegarde(true));
  }
  return { chemin, dossier, enregistrements: sauvegarde.enregistrements };
}

/** The creation time of the last backup, as stored, or null. */
export function derniereSauvegarde(): string | null {
  return lireTexte(CLES.sauvegardeDerniere);
}

export function sauvegardeAutoActive(): boolean {
  return lireTexte(CLES.sauvegardeAutoActive) !== 'non';
}

export function activerSauvegardeAuto(actif: boolean): Result<void> {
  return ecrireTexte(CLES.sauvegardeAutoActive, actif ? 'oui' : 'non');
}

/**
 * The automatic backup of the day, run once at start-up: true when it saved one. Outside the
 * host, with the switch off, once today's is made or with no record at all, it saves nothing.
 * It never fails: a failed backup is simply tried again at the next start.
 */
export async function sauvegardeAutomatiqueDuJour(): Promise<boolean> {
  try {
    if (!estDansLeShell()) return false;
    if (!sauvegardeAutoActive()) return false;
    if (lireTexte(CLES.sauvegardeDerniereAuto) === horodatageSauvegarde(true)) return false;
    if (enregistrementsActuels() === 0) return false;
    await creerSauvegarde('auto');
    return true;
  } catch {
    return false;
  }
}

/** Shows the backup folder in the file manager; a plain browser has none to show. */
export async function ouvrirDossierSauvegardes(): Promise<string> {
  if (!estDansLeShell()) return DOSSIER_NAVIGATEUR;
  return invoquer('open_backup_folder', {});
}
