// The dialog that makes or edits a crop.
import { libelleCode } from '../data/noms';
import type { CultureEnregistree, Parcelle } from '../data/types';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import { Liste } from '../kit/Liste';
import type { Edition } from '../kit/useEdition';
import { LISTE_CULTURES, type SaisieCulture } from './cultures.rules';

interface Props {
  edition: Edition<CultureEnregistree, SaisieCulture>;
  offertes: readonly Parcelle[];
  choisirParcelle(id: string): void;
  soumettre(): void;
}

export function DialogueCulture({ edition, offertes, choisirParcelle, soumettre }: Props) {
  const { formulaire: saisie, fermer } = edition;
  const changer = (champs: Partial<SaisieCulture>) => edition.modifier((courante) => ({ ...courante, ...champs }));
  return (
    <Dialogue
      classe="cultureModal"
      eyebrow="CULTURES"
      titre={edition.enEdition !== null ? 'Modifier la culture' : 'Nouvelle culture'}
      fermer={fermer}
    >
      <div className="formGrid producerForm">
        <label>
          Culture
          <Liste valeur={saisie.culture} valeurs={LISTE_CULTURES} changer={(culture) => changer({ culture })} />
        </label>
        <label>
          Parcelle enregistrée
          <Liste
            valeur={saisie.parcelleId}
            aucun="Non liée (historique / saisie libre)"
            valeurs={offertes.map((p) => ({ valeur: p.id, libelle: libelleCode(p.code, p.nom) }))}
            changer={choisirParcelle}
          />
        </label>
        <label>
          Libellé parcelle
          <input
            placeholder="Libellé historique, sans liaison automatique"
            value={saisie.parcelle}
            onChange={(e) => changer({ parcelle: e.target.value, parcelleId: '' })}
          />
        </label>
        <label>
          Campagne
          <input placeholder="2026" value={saisie.campagne} onChange={(e) => changer({ campagne: e.target.value })} />
        </label>
        <label>
          Superficie (ha)
          <ChampNombre
            min={0}
            step={0.01}
            videPourZero
            valeur={saisie.superficie}
            changer={(superficie) => changer({ superficie })}
          />
        </label>
        <label>
          Date de semis
          <input type="date" value={saisie.dateSemis} onChange={(e) => changer({ dateSemis: e.target.value })} />
        </label>
        <label>
          Variété
          <input
            placeholder="Facultatif"
            value={saisie.variete}
            onChange={(e) => changer({ variete: e.target.value })}
          />
        </label>
        <label>
          Statut
          <Liste valeur={saisie.statut} valeurs={['En cours', 'Terminée']} changer={(statut) => changer({ statut })} />
        </label>
        <label className="full">
          Observations
          <input
            placeholder="Facultatif"
            value={saisie.observations}
            onChange={(e) => changer({ observations: e.target.value })}
          />
        </label>
      </div>
      {/* Not a submitted form: the crop's checks are the screen's own, told in its message. */}
      <ActionsFormulaire
        dialogue
        annuler={fermer}
        valider={edition.enEdition !== null ? 'Enregistrer les modifications' : 'Enregistrer'}
        enregistrer={soumettre}
      />
    </Dialogue>
  );
}
