// The users screen's state: its register, read once per opening and written back at once, the
// search and status filter, the user form and the status line.
import { useEffect, useEffectEvent, useMemo, useState, type FormEvent } from 'react';
import { CLES } from '../data/registres';
import type { Utilisateur } from '../data/types';
import { useEdition, type Edition } from '../kit/useEdition';
import { useRegistre } from '../kit/useRegistre';
import {
  ajouterUtilisateur,
  basculerStatut,
  compterUtilisateurs,
  filtrerUtilisateurs,
  formulaireDe,
  modifierUtilisateur,
  utilisateurVide,
  verifierUtilisateur,
  type FiltreStatut,
  type FormulaireUtilisateur,
} from './utilisateurs.rules';
import { estUtilisateur, OPTIONS_UTILISATEURS, REGISTRE_ILLISIBLE } from './utilisateurs.store';

const REFUS_ENREGISTREMENT =
  'Registre des utilisateurs illisible : enregistrement refusé pour protéger les données enregistrées.';

export interface EcranUtilisateursEtat {
  affiches: Utilisateur[];
  compteurs: ReturnType<typeof compterUtilisateurs>;
  statut: string;
  /** The form's own refusal, told inside it. */
  erreurFormulaire: string;
  /**
   * `dialogueOuvert` is whether the form is shown; `enEdition` is the place in the register of the
   * user edited (stored users may lack an id or share one, and the form stays open while the
   * table's buttons change other records).
   */
  edition: Edition<number, FormulaireUtilisateur>;
  ouvrir(utilisateur?: Utilisateur): void;
  enregistrer(event: FormEvent<HTMLFormElement>): void;
  basculer(utilisateur: Utilisateur): void;
}

export function useEcranUtilisateurs(): EcranUtilisateursEtat {
  // Read once per opening: the register is the screen's own, no other screen changes it meanwhile.
  const registre = useRegistre(CLES.utilisateurs, estUtilisateur, OPTIONS_UTILISATEURS);
  const utilisateurs = registre.liste;
  const edition = useEdition<number, FormulaireUtilisateur>(() => ({ ...utilisateurVide }), 'Tous');
  const [erreurFormulaire, setErreurFormulaire] = useState('');
  const [statut, setStatut] = useState(registre.illisible ? REGISTRE_ILLISIBLE : '');

  // The list changes first; a refused write leaves the change on screen with the status line.
  function ecrire(liste: readonly unknown[]) {
    const ecrit = registre.ecrire(liste);
    setStatut(ecrit.ok ? '' : ecrit.error);
  }

  // Once, when the screen opens. An unreadable register is never written over, not even with what
  // it was read as.
  const ecrireALOuverture = useEffectEvent(() => {
    if (!registre.illisible) ecrire(registre.elements);
  });
  useEffect(() => ecrireALOuverture(), []);

  const affiches = useMemo(
    // The filter list offers exactly the three values of FiltreStatut.
    () => filtrerUtilisateurs(utilisateurs, edition.recherche, edition.filtre as FiltreStatut),
    [utilisateurs, edition.recherche, edition.filtre],
  );

  function enregistrer(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (registre.illisible) return setErreurFormulaire(REFUS_ENREGISTREMENT);
    const { enEdition, formulaire } = edition;
    const verifie = verifierUtilisateur(formulaire, utilisateurs, enEdition);
    if (!verifie.ok) return setErreurFormulaire(verifie.error);
    ecrire(
      enEdition === null
        ? ajouterUtilisateur(utilisateurs, formulaire, crypto.randomUUID(), new Date())
        : modifierUtilisateur(utilisateurs, enEdition, formulaire),
    );
    edition.fermer();
  }

  return {
    affiches,
    compteurs: compterUtilisateurs(utilisateurs),
    statut,
    erreurFormulaire,
    edition,
    ouvrir(utilisateur) {
      setErreurFormulaire('');
      if (utilisateur) edition.ouvrirModification(utilisateurs.indexOf(utilisateur), formulaireDe(utilisateur));
      else edition.ouvrirNouveau({ ...utilisateurVide });
    },
    enregistrer,
    basculer: (utilisateur) => ecrire(basculerStatut(utilisateurs, utilisateurs.indexOf(utilisateur))),
  };
}
