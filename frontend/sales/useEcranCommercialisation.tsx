// The commercial screen as a part of the root view: its search, the ticked taxes of the sale being
// prepared, and the client, tax-settings, sale and payment dialogs.
import { useState } from 'react';
import { champ } from '../data/champs';
import type { Encaissement } from '../data/typesCommerciaux';
import type { EcranRacine, RacineComplete } from '../kit/racine';
import { useDialogueClient } from './useDialogueClient';
import { useDialogueEncaissement } from './useDialogueEncaissement';
import { useDialogueFiscalite } from './useDialogueFiscalite';
import { useDialogueVente } from './useDialogueVente';
import { ouvrirDocumentCommercial, ouvrirRecu } from './documents';
import { EcranCommercialisation } from './EcranCommercialisation';

export function useEcranCommercialisation(racine: RacineComplete): EcranRacine {
  const [rechercheClients, setRechercheClients] = useState('');
  const [taxesSelectionnees, setTaxesSelectionnees] = useState<string[]>([]);
  const client = useDialogueClient(racine);
  const fiscalite = useDialogueFiscalite(racine, (id) =>
    setTaxesSelectionnees((cochees) => cochees.filter((autre) => autre !== id)),
  );
  const vente = useDialogueVente(racine, { taxesSelectionnees, setTaxesSelectionnees });
  const encaissement = useDialogueEncaissement(racine);

  function imprimerRecu(paiement: Encaissement) {
    const liee = racine.ventes.find((candidate) => champ(candidate, 'id') === paiement.venteId);
    if (!liee) return racine.afficherErreur('Vente liée introuvable');
    void ouvrirRecu(paiement, liee, racine.encaissements, racine.structure.nom);
  }

  return {
    ecran: () => (
      <EcranCommercialisation
        racine={racine}
        rechercheClients={rechercheClients}
        chercherClients={setRechercheClients}
        actions={{
          ouvrirFiscalite: fiscalite.ouvrir,
          ouvrirClient: client.ouvrir,
          ouvrirVente: vente.ouvrir,
          ouvrirEncaissement: encaissement.ouvrir,
          imprimerFacture: (choisie) => void ouvrirDocumentCommercial(choisie, 'Facture', racine.structure.nom),
          imprimerRecu,
        }}
      />
    ),
    dialogues: () => (
      <>
        {client.dialogue()}
        {fiscalite.dialogue()}
        {vente.dialogue()}
        {encaissement.dialogue()}
      </>
    ),
    fermerDialogues() {
      for (const fenetre of [client, fiscalite, vente, encaissement]) fenetre.fermer();
    },
  };
}
