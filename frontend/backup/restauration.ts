// Restoring a backup picked by the user: six checks that touch nothing, then, once the user has
// confirmed, a safety copy of the current data and the replacement of every entry at once.
import { champ } from '../data/champs';
import { enTexte } from '../data/vue';
import { failure, success, type Result } from '../data/resultat';
import { remplacerStockage } from '../data/storage';
import {
  compterEnregistrements,
  empreinteDonnees,
  estCleCopiee,
  FORMAT_SAUVEGARDE,
  produitCourant,
} from './sauvegarde.rules';
import { clesSauvegardees, creerSauvegarde } from './sauvegarde.store';

export const TAILLE_MAX_OCTETS = 60_000_000;

/** A file that passed every check, as read. */
export interface SauvegardeVerifiee {
  /** The parsed document, every member as in the file. */
  sauvegarde: { donnees: Record<string, string> } & Record<string, unknown>;
  /** The members of its `donnees`. */
  tables: number;
  /** Its records, counted anew from `donnees`. */
  enregistrements: number;
}

export const ECHEC_RESTAURATION =
  'Restauration impossible (espace de stockage insuffisant). Les données précédentes ont été remises en place.';

function estObjet(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === 'object' && valeur !== null;
}

function messageProduit(produit: unknown): string {
  const nom = champ(produit, 'nom');
  const origine = nom === undefined || nom === null ? 'un autre logiciel' : enTexte(nom);
  return `Cette sauvegarde vient de ${origine} : elle ne peut pas être restaurée dans ${produitCourant.nom}.`;
}

/** Reads and checks a picked file; refuses with the French message of the first check it fails. */
export async function verifierSauvegarde(
  fichier: Pick<Blob, 'size' | 'arrayBuffer'>,
): Promise<Result<SauvegardeVerifiee>> {
  if (fichier.size > TAILLE_MAX_OCTETS) return failure('Fichier trop volumineux.');

  let lu: unknown;
  try {
    // UTF-8, a leading byte-order mark dropped, an invalid sequence read as U+FFFD.
    lu = JSON.parse(new TextDecoder().decode(await fichier.arrayBuffer()));
  } catch {
    return failure("Ce fichier n'est pas une sauvegarde TIVORO (format illisible).");
  }

  if (!estObjet(lu) || lu.format !== FORMAT_SAUVEGARDE || !estObjet(lu.donnees)) {
    return failure("Ce fichier n'est pas une sauvegarde TIVORO.");
  }
  if (champ(lu.produit, 'id') !== produitCourant.id) return failure(messageProduit(lu.produit));

  const donnees = lu.donnees;
  if (!Object.values(donnees).every((valeur) => typeof valeur === 'string')) {
    return failure('Sauvegarde endommagée : contenu inattendu.');
  }
  if (lu.controle !== (await empreinteDonnees(donnees))) {
    return failure("Sauvegarde endommagée ou modifiée : le contrôle d'intégrité a échoué. Rien n'a été restauré.");
  }
  return success({
    sauvegarde: lu as SauvegardeVerifiee['sauvegarde'],
    tables: Object.keys(donnees).length,
    enregistrements: compterEnregistrements(donnees),
  });
}

/**
 * Replaces every entry of storage by those of a verified backup; the backups' bookkeeping keeps
 * its values. A safety copy of the current data is saved first (none when nothing is stored);
 * its failure (the host's text) ends the restore before anything is touched. When storage refuses
 * an entry, the previous entries are put back and the restore is refused with that message.
 */
export async function restaurerSauvegarde(verifiee: SauvegardeVerifiee): Promise<Result<void>> {
  if (clesSauvegardees().length > 0) {
    try {
      await creerSauvegarde('avant-restauration');
    } catch (echec) {
      return failure(echec instanceof Error ? echec.message : String(echec));
    }
  }
  // From here on nothing waits: no other part of the page can change storage meanwhile.
  const remplace = remplacerStockage(Object.entries(verifiee.sauvegarde.donnees), (cle) => !estCleCopiee(cle));
  return remplace.ok ? success(undefined) : failure(ECHEC_RESTAURATION);
}
