// The tax-settings dialog: every change is stored first, then made the root view's settings.
import { useState, type ReactNode } from 'react';
import type { ParametresFiscaux } from '../data/typesCommerciaux';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import type { RacineComplete } from '../kit/racine';
import { PAYS, nouvelleTaxe } from './fiscalite.rules';
import { ecrireParametresFiscaux } from './fiscalite.store';
import { Liste } from '../kit/Liste';

export interface DialogueFiscalite {
  ouvrir(): void;
  fermer(): void;
  dialogue(): ReactNode;
}

/** `retirerCochee` takes a removed tax out of the sale being prepared, whatever the write gave. */
export function useDialogueFiscalite(racine: RacineComplete, retirerCochee: (id: string) => void): DialogueFiscalite {
  const [ouvert, setOuvert] = useState(false);
  const [nomTaxe, setNomTaxe] = useState('TVA');
  const [tauxTaxe, setTauxTaxe] = useState(0);
  const parametres = racine.parametresFiscaux;

  function enregistrerParametresFiscaux(suivants: ParametresFiscaux) {
    if (!ecrireParametresFiscaux(suivants).ok) {
      racine.afficherErreur('Échec de sauvegarde des paramètres fiscaux');
      return;
    }
    racine.adopter({ parametresFiscaux: suivants });
    racine.afficherMessage('Paramètres fiscaux enregistrés');
  }

  function ajouterTaxe() {
    const taxe = nouvelleTaxe(nomTaxe, tauxTaxe, crypto.randomUUID());
    if (!taxe) return racine.afficherErreur('Nom ou taux invalide');
    enregistrerParametresFiscaux({ ...parametres, taxes: [...parametres.taxes, taxe] });
    setNomTaxe('');
    setTauxTaxe(0);
  }

  function retirerTaxe(id: string) {
    enregistrerParametresFiscaux({ ...parametres, taxes: parametres.taxes.filter((taxe) => taxe.id !== id) });
    retirerCochee(id);
  }

  function dialogue() {
    const fermer = () => setOuvert(false);
    // A stored country outside the list is kept and shown until another one is chosen.
    const pays: readonly string[] = PAYS.some((nom) => nom === parametres.pays) ? PAYS : [parametres.pays, ...PAYS];
    return (
      <Dialogue eyebrow="ÉTAPE 16C · FISCALITÉ" titre="Paramètres fiscaux" classe="producerModal" fermer={fermer}>
        <div className="formGrid producerForm">
          <label>
            Pays
            <Liste
              valeur={parametres.pays}
              valeurs={pays}
              changer={(choisi) => enregistrerParametresFiscaux({ ...parametres, pays: choisi })}
            />
          </label>
          <label>
            Identifiant fiscal de la structure
            <input
              type="text"
              placeholder="À renseigner si applicable"
              value={parametres.identifiantFiscal}
              // The identifier being typed lives in memory only; it is stored when the field is left.
              onChange={(event) =>
                racine.adopter({ parametresFiscaux: { ...parametres, identifiantFiscal: event.target.value } })
              }
              onBlur={() => enregistrerParametresFiscaux(parametres)}
            />
          </label>
          <label>
            Nom de taxe
            <input
              type="text"
              placeholder="TVA, taxe locale…"
              value={nomTaxe}
              onChange={(event) => setNomTaxe(event.target.value)}
            />
          </label>
          <label>
            Taux (%)
            <ChampNombre min={0} max={100} step={0.01} valeur={tauxTaxe} changer={setTauxTaxe} />
          </label>
          <p className="formHint full">
            Les taux ne sont pas préremplis : vérifiez leur base légale et leur applicabilité avant utilisation. Chaque
            taxe est calculée sur le montant HT, puis arrondie au franc entier.
          </p>
          <div className="taxAdd full">
            <button type="button" className="secondary" onClick={ajouterTaxe}>
              + Ajouter cette taxe
            </button>
          </div>
          <ul className="taxList full" aria-label="Taxes déclarées">
            {parametres.taxes.map((taxe, rang) => (
              <li key={rang}>
                <span>{`${taxe.nom} — ${String(taxe.taux)} %`}</span>
                <button type="button" className="secondary" onClick={() => retirerTaxe(taxe.id)}>
                  Retirer
                </button>
              </li>
            ))}
          </ul>
          <div className="modalActions full">
            <button
              type="button"
              onClick={() => {
                enregistrerParametresFiscaux(parametres);
                fermer();
              }}
            >
              Enregistrer et fermer
            </button>
          </div>
          <p className="formWarning full">
            TIVORO n’est pas un système de facturation certifié SECeF/DGI. Aucun taux n’est réputé légal sans
            vérification.
          </p>
        </div>
      </Dialogue>
    );
  }

  return { ouvrir: () => setOuvert(true), fermer: () => setOuvert(false), dialogue: () => ouvert && dialogue() };
}
