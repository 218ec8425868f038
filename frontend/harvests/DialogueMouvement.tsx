// The movement dialog of a stock article: an entry, an exit or a new balance, with its reason.
import type { FormEvent } from 'react';
import { partieDeNom } from '../data/noms';
import type { ArticleStock } from '../data/types';
import { ActionsDialogue } from '../kit/ActionsFormulaire';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import { Formulaire } from '../kit/Formulaire';
import { Liste } from '../kit/Liste';
import { TYPES_MOUVEMENT, type SaisieMouvement } from './stocks.rules';

interface Props {
  article: ArticleStock;
  saisie: SaisieMouvement;
  changer(champs: Partial<SaisieMouvement>): void;
  fermer(): void;
  enregistrer(event: FormEvent<HTMLFormElement>): void;
}

export function DialogueMouvement({ article, saisie, changer, fermer, enregistrer }: Props) {
  return (
    <Dialogue
      eyebrow="MODULE STOCKS"
      titre={`Mouvement : ${partieDeNom(article.produit)}`}
      classe="producerModal"
      fermer={fermer}
    >
      <p>
        Quantité actuelle :{' '}
        <strong>
          {partieDeNom(article.quantite)} {article.unite}
        </strong>
      </p>
      <Formulaire className="formGrid producerForm" onSubmit={enregistrer}>
        <label>
          Opération
          <Liste valeur={saisie.type} valeurs={TYPES_MOUVEMENT} changer={(type) => changer({ type })} />
        </label>
        <label>
          {saisie.type === 'Ajustement' ? 'Nouveau solde' : 'Quantité'}
          <ChampNombre
            required
            min={0}
            step={0.01}
            valeur={saisie.quantite}
            changer={(quantite) => changer({ quantite })}
          />
        </label>
        <label className="full">
          Motif obligatoire
          <input
            type="text"
            required
            placeholder="Ex. Réception, consommation, inventaire"
            value={saisie.motif}
            onChange={(event) => changer({ motif: event.target.value })}
          />
        </label>
        <ActionsDialogue annuler={fermer} valider="Enregistrer le mouvement" />
      </Formulaire>
    </Dialogue>
  );
}
