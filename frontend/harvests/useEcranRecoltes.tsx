// The harvests screen as a part of the root view: its search, the harvest dialog, the deletion
// confirmation and the entry of a harvest into stock.
import { useMemo } from 'react';
import { aujourdhuiUtc } from '../data/defauts';
import type { Recolte } from '../data/types';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import type { EcranRacine, Racine } from '../kit/racine';
import { useEdition } from '../kit/useEdition';
import { useDialogueRecolte } from './useDialogueRecolte';
import { entrerRecolteEnStock } from './entreeStock.store';
import { OPERATION_EN_ATTENTE as EN_ATTENTE } from './entreeStock.rules';
import { recolteEnAttente } from './journalStock';
import { EcranRecoltes } from './EcranRecoltes';
import {
  filtrerRecoltes,
  formulaireNouvelleRecolte,
  postingDe,
  questionEntreeStock,
  type FormulaireRecolte,
} from './recoltes.rules';

const estEnAttenteDeReprise = (recolte: Recolte) => {
  const id = recolteEnAttente();
  return id !== null && id === recolte.id;
};

export function useEcranRecoltes(racine: Racine): EcranRacine {
  const edition = useEdition<Recolte, FormulaireRecolte>(() =>
    formulaireNouvelleRecolte([], [], aujourdhuiUtc(new Date())),
  );
  const dialogue = useDialogueRecolte(racine, edition);
  const { recoltes, producteurs, exploitations, entreesStock } = racine;
  const { recherche, aSupprimer, demanderSuppression } = edition;
  const filtrees = useMemo(
    () => filtrerRecoltes(recoltes, recherche, { producteurs, exploitations }),
    [recoltes, recherche, producteurs, exploitations],
  );

  function ouvrirModification(recolte: Recolte) {
    if (postingDe(recolte, entreesStock)) {
      return racine.afficherErreur('Récolte entrée en stock : modification bloquée pour préserver la traçabilité');
    }
    if (estEnAttenteDeReprise(recolte)) return racine.afficherErreur(EN_ATTENTE);
    dialogue.ouvrirModification(recolte);
  }

  function supprimer() {
    if (!aSupprimer) return;
    if (postingDe(aSupprimer, entreesStock)) {
      racine.afficherErreur('Suppression refusée : récolte liée à une entrée en stock');
      return demanderSuppression(null);
    }
    if (estEnAttenteDeReprise(aSupprimer)) {
      racine.afficherErreur(EN_ATTENTE);
      return demanderSuppression(null);
    }
    const ecrit = racine.remplacer({ recoltes: recoltes.filter((recolte) => recolte !== aSupprimer) });
    if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
    demanderSuppression(null);
    racine.afficherMessage('Récolte supprimée');
  }

  function entrerEnStock(recolte: Recolte) {
    if (!window.confirm(questionEntreeStock(recolte))) return;
    const entree = entrerRecolteEnStock(recolte, {
      entreesStock,
      nomExploitation: (id) => racine.nomExploitation(id),
      nouvelId: () => crypto.randomUUID(),
      maintenant: () => new Date(),
    });
    if (!entree.ok) return racine.afficherErreur(entree.error);
    const { lot, articlesStock, mouvementsStock, entreesStock: postings } = entree.value;
    racine.adopter({ articlesStock, mouvementsStock, entreesStock: postings });
    racine.afficherMessage(`Entrée en stock ${lot.code} enregistrée`);
  }

  return {
    ecran: () => (
      <EcranRecoltes
        racine={racine}
        recherche={recherche}
        chercher={edition.chercher}
        filtrees={filtrees}
        actions={{
          ouvrirNouvelle: dialogue.ouvrirNouvelle,
          ouvrirModification,
          demanderSuppression,
          entrerEnStock,
        }}
      />
    ),
    dialogues: () => (
      <>
        {dialogue.dialogue()}
        {aSupprimer && (
          <ConfirmationSuppression
            titre="Supprimer cette récolte ?"
            fermer={() => demanderSuppression(null)}
            confirmer={supprimer}
          >
            La récolte{' '}
            <strong>
              {aSupprimer.code} · {aSupprimer.culture}
            </strong>{' '}
            sera supprimée de cet ordinateur.
          </ConfirmationSuppression>
        )}
      </>
    ),
    fermerDialogues: () => {
      edition.fermer();
      edition.demanderSuppression(null);
    },
  };
}
