import type { Utilisateur } from '../data/types';
import { texte } from '../data/champs';
import { failure, success, type Result } from '../data/resultat';

export const rolesUtilisateur = [
  'Administrateur',
  'Responsable',
  'Agent de terrain',
  'Comptable',
  'Consultant',
] as const;

export type StatutUtilisateur = 'Actif' | 'Suspendu';
export type FiltreStatut = 'Tous' | StatutUtilisateur;

export type FormulaireUtilisateur = Pick<
  Utilisateur,
  'nom' | 'prenom' | 'identifiant' | 'fonction' | 'structure' | 'role'
>;

export const utilisateurVide: Readonly<FormulaireUtilisateur> = Object.freeze({
  nom: '',
  prenom: '',
  identifiant: '',
  fonction: '',
  structure: '',
  role: 'Agent de terrain',
});

const minuscules = (valeur: unknown) => texte(valeur).toLocaleLowerCase('fr');

export function formulaireDe(utilisateur: Utilisateur): FormulaireUtilisateur {
  return {
    nom: texte(utilisateur.nom),
    prenom: texte(utilisateur.prenom),
    identifiant: texte(utilisateur.identifiant),
    fonction: texte(utilisateur.fonction),
    structure: texte(utilisateur.structure),
    role: texte(utilisateur.role),
  };
}

/** The users shown: the search text (not trimmed) within the joined fields, and the status filter. */
export function filtrerUtilisateurs(
  liste: readonly Utilisateur[],
  recherche: string,
  filtre: FiltreStatut,
): Utilisateur[] {
  const cherche = recherche.toLocaleLowerCase('fr');
  return liste.filter((u) => {
    const champs = [u.nom, u.prenom, u.identifiant, u.fonction, u.structure, u.role];
    const trouve = champs.map(minuscules).join(' ').includes(cherche);
    return trouve && (filtre === 'Tous' || u.statut === filtre);
  });
}

export function compterUtilisateurs(liste: readonly Utilisateur[]) {
  return {
    total: liste.length,
    actifs: liste.filter((u) => u.statut === 'Actif').length,
    administrateurs: liste.filter((u) => u.role === 'Administrateur').length,
  };
}

/**
 * Whether a form may be saved; the user at the place `rangEdite` is never compared with itself.
 * Users are told apart by their place in the list: stored users may lack an id or share one.
 */
export function verifierUtilisateur(
  formulaire: FormulaireUtilisateur,
  liste: readonly Utilisateur[],
  rangEdite: number | null,
): Result<void> {
  const identifiant = formulaire.identifiant.trim();
  if (!formulaire.nom.trim() || !formulaire.prenom.trim() || !identifiant) {
    return failure('Nom, prénom et identifiant sont obligatoires.');
  }
  const cherche = identifiant.toLocaleLowerCase('fr');
  const doublon = liste.some((u, rang) => rang !== rangEdite && minuscules(u.identifiant) === cherche);
  return doublon ? failure('Cet identifiant existe déjà.') : success(undefined);
}

function champsSaisis(formulaire: FormulaireUtilisateur): FormulaireUtilisateur {
  return {
    nom: formulaire.nom.trim(),
    prenom: formulaire.prenom.trim(),
    identifiant: formulaire.identifiant.trim(),
    fonction: formulaire.fonction,
    structure: formulaire.structure,
    role: formulaire.role,
  };
}

/** The list with a new active user at its head. */
export function ajouterUtilisateur(
  liste: readonly Utilisateur[],
  formulaire: FormulaireUtilisateur,
  id: string,
  maintenant: Date,
): Utilisateur[] {
  const nouveau: Utilisateur = {
    ...champsSaisis(formulaire),
    id,
    statut: 'Actif',
    createdAt: maintenant.toISOString(),
  };
  return [nouveau, ...liste];
}

/** The list with the user at the place `rang` edited; its id, status and creation time stay. */
export function modifierUtilisateur(
  liste: readonly Utilisateur[],
  rang: number,
  formulaire: FormulaireUtilisateur,
): Utilisateur[] {
  return liste.map((u, place) => (place === rang ? { ...u, ...champsSaisis(formulaire) } : u));
}

/** The list with the status of the user at the place `rang` moved between "Actif" and "Suspendu". */
export function basculerStatut(liste: readonly Utilisateur[], rang: number): Utilisateur[] {
  return liste.map((u, place) => (place === rang ? { ...u, statut: u.statut === 'Actif' ? 'Suspendu' : 'Actif' } : u));
}
