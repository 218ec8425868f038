// The stock article dialog: a new article, or the fields of a stored one but its balance.
import type { FormEvent } from 'react';
import { ActionsDialogue } from '../kit/ActionsFormulaire';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';
import { CATEGORIES_STOCK, UNITES_STOCK, type FormulaireArticle } from './stocks.rules';

interface Props {
  formulaire: FormulaireArticle;
  /** True while a stored article is edited: its balance changes only through a movement. */
  enEdition: boolean;
  changer(champs: Partial<FormulaireArticle>): void;
  fermer(): void;
  enregistrer(event: FormEvent<HTMLFormElement>): void;
}

export function DialogueArticle({ formulaire, enEdition, changer, fermer, enregistrer }: Props) {
  return (
    <Dialogue
      eyebrow="MODULE STOCKS"
      titre={enEdition ? 'Modifier le stock' : 'Nouveau stock'}
      classe="producerModal"
      fermer={fermer}
    >
      <Formulaire className="formGrid producerForm" onSubmit={enregistrer}>
        <label>
          Produit
          <input
            type="text"
            required
            placeholder="Ex. Mil, riz, semences"
            value={formulaire.produit}
            onChange={(event) => changer({ produit: event.target.value })}
          />
        </label>
        <label>
          Catégorie
          <Liste
            valeur={formulaire.categorie}
            valeurs={CATEGORIES_STOCK}
            changer={(categorie) => changer({ categorie })}
          />
        </label>
        <label>
          Quantité initiale (modifications via « Mouvement »)
          <ChampNombre
            required
            min={0}
            step={0.01}
            disabled={enEdition}
            valeur={formulaire.quantite}
            changer={(valeur) => changer({ quantite: valeur })}
          />
        </label>
        <label>
          Unité
          <Liste valeur={formulaire.unite} valeurs={UNITES_STOCK} changer={(unite) => changer({ unite })} />
        </label>
        <label>
          Emplacement
          <input
            type="text"
            placeholder="Ex. Magasin principal"
            value={formulaire.emplacement}
            onChange={(event) => changer({ emplacement: event.target.value })}
          />
        </label>
        <label>
          Seuil d’alerte
          <ChampNombre
            min={0}
            step={0.01}
            valeur={formulaire.seuilAlerte}
            changer={(valeur) => changer({ seuilAlerte: valeur })}
          />
        </label>
        <label className="full">
          Observations
          <textarea
            placeholder="Facultatif"
            value={formulaire.observations}
            onChange={(event) => changer({ observations: event.target.value })}
          />
        </label>
        <ActionsDialogue annuler={fermer} valider={enEdition ? 'Enregistrer les modifications' : 'Créer le stock'} />
      </Formulaire>
    </Dialogue>
  );
}
