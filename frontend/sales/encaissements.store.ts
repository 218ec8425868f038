// The confirmation of a payment: checked against the registers as stored, then written behind the
// payment journal (the journal, the payments, the finance entries, the journal removed).
import { champ } from '../data/champs';
import { codeRecuSuivant, codeSuivant } from '../data/codes';
import { ecrireAvecJournal } from '../data/journal';
import { CLES } from '../data/registres';
import { lireRegistrePourEcriture } from '../data/storage';
import { failure, success, type Result } from '../data/resultat';
import type { OperationFinanciere } from '../data/types';
import type { Encaissement, Vente } from '../data/typesCommerciaux';
import { preparerEncaissement, verifierEncaissement, type SaisieEncaissement } from './encaissements.rules';
import {
  journalEncaissement,
  journalEncaissementEnAttente,
  lireEncaissements,
  lireEncaissementsAvecEtat,
  lireOperationsFinancieres,
} from './journalEncaissement';

const ENREGISTREMENT_INCOMPLET = 'Enregistrement incomplet : fermez puis rouvrez TIVORO pour reprise, sans revalider';

export type IssueEncaissement = Result<{
  paiement: Encaissement;
  encaissements: Encaissement[];
  operations: OperationFinanciere[];
}>;

/**
 * Confirms one payment of the sale. Nothing is written before every check has passed; once the
 * journal is stored, a write that fails leaves the rest to the replay at the next start. On
 * success both lists are read again from storage.
 */
export function enregistrerEncaissement(
  saisie: SaisieEncaissement,
  vente: Vente,
  nouvelId: () => string,
  maintenant: Date,
): IssueEncaissement {
  if (journalEncaissementEnAttente()) return failure('Reprise en attente : redémarrez avant un autre paiement');
  const stockes = lireEncaissementsAvecEtat();
  // The payment register is rewritten with every stored entry kept: one that cannot be read at
  // all (not JSON, not a list, or storage refusing the read) is never written over.
  if (stockes.illisible || !lireRegistrePourEcriture(CLES.encaissements).ok) {
    return failure(
      'Registre des encaissements illisible : enregistrement refusé pour protéger les données enregistrées.',
    );
  }
  const saisieVerifiee = verifierEncaissement(saisie, vente, stockes.liste);
  if (!saisieVerifiee.ok) return saisieVerifiee;

  // Stored elements may be anything; a code is read from those that carry one.
  const finances = lireRegistrePourEcriture<{ code?: unknown }>(CLES.finances);
  if (!finances.ok) return failure(ENREGISTREMENT_INCOMPLET);
  const codes = { recu: codeRecuSuivant(stockes.liste), finance: codeSuivant('FIN', finances.value) };
  if (finances.value.some((operation) => champ(operation, 'code') === codes.finance)) {
    return failure('Référence financière déjà utilisée : opération refusée');
  }
  const { paiement, operation } = preparerEncaissement(
    saisie,
    vente,
    codes,
    { paiement: nouvelId(), operation: nouvelId() },
    maintenant,
  );

  // The journal definition puts each record before the stored entries exactly as they are.
  if (!ecrireAvecJournal(journalEncaissement, { paiement, operation }).ok) return failure(ENREGISTREMENT_INCOMPLET);
  return success({ paiement, encaissements: lireEncaissements(), operations: lireOperationsFinancieres().liste });
}
