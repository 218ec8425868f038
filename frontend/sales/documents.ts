// Sends the printable documents to the host, which stores each as a new file and opens it; the
// outcome is told in an alert box.
import { invoquer } from '../data/bridge';
import type { Encaissement, Vente } from '../data/typesCommerciaux';
import { soldeApresVersement } from './encaissements.rules';
import { factureHtml, recuHtml } from './documents.rules';

/** The invoice of the sale; `kind` is "Facture". */
export async function ouvrirDocumentCommercial(vente: Vente, kind: string, nomStructure: string): Promise<void> {
  try {
    await invoquer('open_commercial_document', {
      html: factureHtml(vente, kind, nomStructure),
      reference: vente.code,
      kind,
    });
    window.alert(
      'Document ouvert dans le navigateur par défaut. Sur Mac : Cmd + P, puis PDF > Enregistrer au format PDF. Sur Windows : Ctrl + P, puis Enregistrer en PDF. Aucune vente ni aucun stock n’a été modifié.',
    );
  } catch (erreur) {
    window.alert(`Impossible d’ouvrir le document imprimable : ${String(erreur)}`);
  }
}

/** The receipt of one payment of the sale; only a failure is told. */
export async function ouvrirRecu(
  paiement: Encaissement,
  vente: Vente,
  encaissements: readonly Encaissement[],
  nomStructure: string,
): Promise<void> {
  const solde = soldeApresVersement(paiement, vente, encaissements);
  try {
    await invoquer('open_commercial_document', {
      html: recuHtml(paiement, vente, solde, nomStructure),
      reference: vente.code,
      kind: 'Reçu',
    });
  } catch (erreur) {
    window.alert(`Impossible d'ouvrir le reçu : ${String(erreur)}`);
  }
}
