// The sale dialog and its save: the stock balance, its movement and the sale are written as one
// change of the root view.
import { useState, type FormEvent, type ReactNode } from 'react';
import { champ, texte } from '../data/champs';
import { enTexte } from '../data/vue';
import { fcfa } from '../data/affichage';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import type { RacineComplete } from '../kit/racine';
import { ecrireVente } from './commercialisation.store';
import { calculerFiscalite } from './fiscalite.rules';
import {
  MODES_PAIEMENT_PREVUS,
  articlesVendables,
  preparerVente,
  saisieVenteInitiale,
  type SaisieVente,
} from './ventes.rules';
import { ActionsDialogue } from '../kit/ActionsFormulaire';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';
import type { ParametresFiscaux } from '../data/typesCommerciaux';

export interface DialogueVente {
  ouvrir(): void;
  fermer(): void;
  dialogue(): ReactNode;
}

interface TaxesCochees {
  taxesSelectionnees: readonly string[];
  setTaxesSelectionnees(ids: string[]): void;
}

export function useDialogueVente(racine: RacineComplete, cochees: TaxesCochees): DialogueVente {
  const [ouvert, setOuvert] = useState(false);
  const [saisie, setSaisie] = useState<SaisieVente>({ ...saisieVenteInitiale });
  const { taxesSelectionnees, setTaxesSelectionnees } = cochees;

  function ouvrir() {
    setSaisie((courante) => ({ ...courante, articleId: texte(articlesVendables(racine.articlesStock)[0]?.id) }));
    setTaxesSelectionnees([]);
    setOuvert(true);
  }

  function enregistrerVente(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const preparation = preparerVente(
      saisie,
      {
        articles: racine.articlesStock,
        ventes: racine.ventes,
        parametres: racine.parametresFiscaux,
        taxesCochees: taxesSelectionnees,
      },
      { vente: crypto.randomUUID(), mouvement: crypto.randomUUID() },
      new Date(),
    );
    if (!preparation.ok) return racine.afficherErreur(preparation.error);
    const preparee = preparation.value;
    const ecrit = ecrireVente(preparee, racine);
    if (!ecrit.ok) return racine.afficherErreur(ecrit.error);
    setOuvert(false);
    setSaisie((courante) => ({ ...courante, client: '', quantite: 1, prixUnitaire: 0 }));
    setTaxesSelectionnees([]);
    racine.afficherMessage(`Vente ${preparee.vente.code} enregistrée`);
  }

  function basculerTaxe(id: string, cochee: boolean) {
    setTaxesSelectionnees(cochee ? [...taxesSelectionnees, id] : taxesSelectionnees.filter((autre) => autre !== id));
  }

  function dialogue() {
    const fermer = () => setOuvert(false);
    const changer = (champs: Partial<SaisieVente>) => setSaisie((courante) => ({ ...courante, ...champs }));
    const vendables = articlesVendables(racine.articlesStock);
    const { taxes } = racine.parametresFiscaux;
    // A quantity or price typed as no number yet (the form refuses it) totals 0, as an emptied field.
    const brut = Number(saisie.quantite) * Number(saisie.prixUnitaire);
    const ventilation = calculerFiscalite(
      Number.isFinite(brut) ? brut : 0,
      racine.parametresFiscaux,
      taxesSelectionnees,
    );
    const noms = racine.clients.map((client) => champ(client, 'nom')).filter((nom) => typeof nom === 'string');
    return (
      <Dialogue eyebrow="ÉTAPE 16E · COMMERCIALISATION" titre="Nouvelle vente" classe="producerModal" fermer={fermer}>
        <Formulaire className="formGrid producerForm" onSubmit={enregistrerVente}>
          <ChampClient noms={noms} valeur={saisie.client} changer={(client) => changer({ client })} />
          <label className="full">
            Article du stock
            <Liste
              required
              valeur={saisie.articleId}
              aucun="Choisir un article"
              valeurs={vendables.map((article) => ({
                valeur: texte(article.id),
                libelle: `${enTexte(article.code)} · ${enTexte(article.produit)} · ${enTexte(article.quantite)} ${enTexte(article.unite)} disponibles`,
              }))}
              changer={(articleId) => changer({ articleId })}
            />
          </label>
          <label>
            Quantité
            <ChampNombre
              required
              min={0.01}
              step="any"
              valeur={saisie.quantite}
              changer={(valeur) => changer({ quantite: valeur })}
            />
          </label>
          <label>
            Prix unitaire (FCFA)
            <ChampNombre
              required
              min={0}
              step={1}
              valeur={saisie.prixUnitaire}
              changer={(valeur) => changer({ prixUnitaire: valeur })}
            />
          </label>
          <label className="full">
            Mode de paiement prévu (aucun encaissement automatique)
            <Liste
              valeur={saisie.paiement}
              valeurs={MODES_PAIEMENT_PREVUS}
              changer={(paiement) => changer({ paiement })}
            />
          </label>
          <label>
            Total HT
            <input type="text" readOnly value={fcfa(ventilation.ht)} />
          </label>
          <ChoixTaxes taxes={taxes} cochees={taxesSelectionnees} basculer={basculerTaxe} />
          <label>
            Total TTC calculé
            <input type="text" readOnly value={fcfa(ventilation.ttc)} />
          </label>
          <p className="formWarning full">
            La validation déduit immédiatement la quantité vendue de Stocks. Cette vente ne crée pas automatiquement une
            recette dans Finances. Encaissez ensuite uniquement les montants réellement reçus.
          </p>
          <ActionsDialogue
            annuler={fermer}
            valider="Valider la vente et sortir du stock"
            desactive={vendables.length === 0}
          />
        </Formulaire>
      </Dialogue>
    );
  }

  return { ouvrir, fermer: () => setOuvert(false), dialogue: () => ouvert && dialogue() };
}

function ChampClient({ noms, valeur, changer }: { noms: string[]; valeur: string; changer(client: string): void }) {
  return (
    <label className="full">
      Client
      <input
        type="text"
        required
        list="clientsDeVente"
        placeholder="Nom du client ou choisir une fiche"
        value={valeur}
        onChange={(event) => changer(event.target.value)}
      />
      <datalist id="clientsDeVente">
        {noms.map((nom, rang) => (
          <option key={rang} value={nom} />
        ))}
      </datalist>
    </label>
  );
}

interface PropsTaxes {
  taxes: ParametresFiscaux['taxes'];
  cochees: readonly string[];
  basculer(id: string, cochee: boolean): void;
}

function ChoixTaxes({ taxes, cochees, basculer }: PropsTaxes) {
  return (
    <fieldset className="taxChoice full">
      <legend>Taxes applicables (sélection manuelle)</legend>
      <p className="formHint">
        Aucune taxe n’est appliquée par défaut. Les taux sont saisis par l’administrateur, sans validation fiscale
        automatique.
      </p>
      {taxes.length === 0 ? (
        <p>Aucune taxe configurée. Utilisez « Fiscalité » dans Commercialisation.</p>
      ) : (
        taxes.map((taxe, rang) => (
          <label key={rang} className="checkLine">
            <input
              type="checkbox"
              checked={cochees.includes(taxe.id)}
              onChange={(event) => basculer(taxe.id, event.target.checked)}
            />
            {`${taxe.nom} — ${String(taxe.taux)} %`}
          </label>
        ))
      )}
    </fieldset>
  );
}
