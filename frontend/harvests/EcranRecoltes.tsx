import { useMemo, useState, type FormEvent } from 'react';
import { Chiffre } from '../kit/Chiffre';
import { ChampNombre } from '../kit/ChampNombre';
import { Dialogue } from '../kit/Dialogue';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import { TableauRegistre } from '../kit/TableauRegistre';
import { lireCultures, lireParcelles } from '../data/lecteurs';
import { cleDe } from '../data/vue';
import { REFUS_ILLISIBLE } from '../data/storage';
import type { EcranRacine, Racine } from '../kit/racine';
import type { CultureEnregistree, Parcelle, Recolte } from '../data/types';
import { aujourdhuiUtc } from '../data/defauts';
import { jour, nombre } from '../data/affichage';
import { entrerRecolteEnStock } from './entreeStock.store';
import { OPERATION_EN_ATTENTE as EN_ATTENTE } from './entreeStock.rules';
import { recolteEnAttente } from './journalStock';
import {
  ListeCultures,
  UNITES_RECOLTE,
  creerRecolte,
  culturesProposees,
  exploitationsProposees,
  formulaireDepuisRecolte,
  formulaireNouvelleRecolte,
  filtrerRecoltes,
  modifierRecolte,
  parcellesProposees,
  postingDe,
  premiereExploitation,
  questionEntreeStock,
  refusRecolte,
  type FormulaireRecolte,
} from './recoltes.rules';
import { ActionsDialogue } from '../kit/ActionsDialogue';
import { Formulaire } from '../kit/Formulaire';

const lireParcellesLiables = () => lireParcelles().parcelles;

const estEnAttenteDeReprise = (recolte: Recolte) => {
  const id = recolteEnAttente();
  return id !== null && id === recolte.id;
};

export function useEcranRecoltes(racine: Racine): EcranRacine {
  const [recherche, setRecherche] = useState('');
  const [dialogueOuvert, setDialogueOuvert] = useState(false);
  const [enEdition, setEnEdition] = useState<Recolte | null>(null);
  const [formulaire, setFormulaire] = useState<FormulaireRecolte>(() =>
    formulaireNouvelleRecolte([], [], aujourdhuiUtc(new Date())),
  );
  const [parcellesDialogue, setParcellesDialogue] = useState<Parcelle[]>([]);
  const [culturesDialogue, setCulturesDialogue] = useState<CultureEnregistree[]>([]);
  const [aSupprimer, setASupprimer] = useState<Recolte | null>(null);

  const { recoltes, producteurs, exploitations, entreesStock } = racine;
  const filtrees = useMemo(
    () => filtrerRecoltes(recoltes, recherche, { producteurs, exploitations }),
    [recoltes, recherche, producteurs, exploitations],
  );

  function chargerLiaisons() {
    setParcellesDialogue(lireParcellesLiables());
    setCulturesDialogue(lireCultures());
  }

  function ouvrirNouvelle() {
    chargerLiaisons();
    setEnEdition(null);
    setFormulaire(formulaireNouvelleRecolte(producteurs, exploitations, aujourdhuiUtc(new Date())));
    setDialogueOuvert(true);
  }

  function ouvrirModification(recolte: Recolte) {
    chargerLiaisons();
    if (postingDe(recolte, entreesStock)) {
      racine.afficherErreur('Récolte entrée en stock : modification bloquée pour préserver la traçabilité');
      return;
    }
    if (estEnAttenteDeReprise(recolte)) {
      racine.afficherErreur(EN_ATTENTE);
      return;
    }
    setEnEdition(recolte);
    setFormulaire(formulaireDepuisRecolte(recolte));
    setDialogueOuvert(true);
  }

  function changer(champs: Partial<FormulaireRecolte>) {
    setFormulaire((courant) => ({ ...courant, ...champs }));
  }

  function enregistrer(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    // The producer and farm of a harvest are checked against those registers: unreadable, they prove nothing.
    if (racine.estIllisible('exploitations') || racine.estIllisible('producteurs')) {
      racine.afficherErreur(REFUS_ILLISIBLE);
      return;
    }
    const refus = refusRecolte(formulaire, enEdition?.id ?? null, {
      exploitations,
      lireParcelles: lireParcellesLiables,
      lireCultures,
      entreesStock,
    });
    if (refus) {
      racine.afficherErreur(refus);
      return;
    }
    const suivantes =
      enEdition !== null
        ? modifierRecolte(formulaire, enEdition, recoltes)
        : creerRecolte(formulaire, recoltes, crypto.randomUUID(), new Date());
    // The dialog stays open with its values when storage refused the list.
    if (!racine.remplacer({ recoltes: suivantes })) return;
    racine.afficherMessage(enEdition !== null ? 'Récolte modifiée' : 'Récolte enregistrée');
    setDialogueOuvert(false);
  }

  function supprimer() {
    if (!aSupprimer) return;
    if (postingDe(aSupprimer, entreesStock)) {
      racine.afficherErreur('Suppression refusée : récolte liée à une entrée en stock');
      setASupprimer(null);
      return;
    }
    if (estEnAttenteDeReprise(aSupprimer)) {
      racine.afficherErreur(EN_ATTENTE);
      setASupprimer(null);
      return;
    }
    const supprimee = aSupprimer;
    if (!racine.remplacer({ recoltes: recoltes.filter((recolte) => recolte !== supprimee) })) return;
    setASupprimer(null);
    racine.afficherMessage('Récolte supprimée');
  }

  function entrerEnStock(recolte: Recolte) {
    if (!window.confirm(questionEntreeStock(recolte))) return;
    const issue = entrerRecolteEnStock(recolte, {
      entreesStock,
      nomExploitation: (id) => racine.nomExploitation(id),
      nouvelId: () => crypto.randomUUID(),
      maintenant: () => new Date(),
    });
    if (!issue.ok) {
      racine.afficherErreur(issue.message);
      return;
    }
    racine.adopter({
      articlesStock: issue.articlesStock,
      mouvementsStock: issue.mouvementsStock,
      entreesStock: issue.entreesStock,
    });
    racine.afficherMessage(`Entrée en stock ${issue.lot.code} enregistrée`);
  }

  function ecran() {
    const { quantiteRecoltee, nombreCultures, valeurEstimee } = racine.indicateurs;
    return (
      <section className="producersPage exploitationsPage">
        <EnTeteModule
          balise="div"
          eyebrow="PRODUCTION"
          titre="Récoltes"
          phrase="Enregistrez les récoltes et créez des lots de stock traçables, sans transfert automatique des anciennes données."
          ajout="Nouvelle récolte"
          ajouter={ouvrirNouvelle}
        />

        <section className="stats compactStats">
          <Chiffre label="Total" valeur={String(recoltes.length)} note="récoltes enregistrées" />
          <Chiffre label="Quantité totale" valeur={nombre(quantiteRecoltee)} note="toutes unités confondues" />
          <Chiffre label="Cultures" valeur={String(nombreCultures)} note="produits récoltés" />
          <Chiffre label="Valeur estimée" valeur={`${nombre(valeurEstimee)} FCFA`} note="quantité × prix unitaire" />
        </section>

        <BarreFiltres
          libelle="Rechercher une récolte"
          indication="Rechercher par code, culture, producteur, exploitation…"
          recherche={recherche}
          chercher={setRecherche}
        />

        <TableauRegistre
          classe="producerTablePanel exploitationTablePanel"
          classeTableau="harvestCompactTable"
          colonnes={[
            'Code',
            'Culture',
            'Producteur',
            'Exploitation',
            'Date',
            'Quantité',
            'Prix unitaire',
            'Entrée stock',
            'Actions',
          ]}
          vide={
            filtrees.length === 0 &&
            (recoltes.length === 0 ? (
              <EtatVide
                signe="🌾"
                titre="Aucune récolte enregistrée"
                ligne="Ajoutez votre première récolte pour commencer."
                action={{ libelle: 'Nouvelle récolte', lancer: ouvrirNouvelle }}
              />
            ) : (
              <EtatVide signe="🌾" titre="Aucun résultat" ligne="Modifiez votre recherche." />
            ))
          }
        >
          <tbody>
            {filtrees.map((recolte, rang) => {
              const posting = postingDe(recolte, entreesStock);
              const enSacs = recolte.unite === 'sacs';
              return (
                <tr key={cleDe(recolte, rang)}>
                  <td>
                    <strong>{recolte.code}</strong>
                  </td>
                  <td>
                    <div className="identityCell">
                      <span className="avatar">🌾</span>
                      <div>
                        <strong>{recolte.culture}</strong>
                        <small>{recolte.observations || 'Sans observation'}</small>
                      </div>
                    </div>
                  </td>
                  <td>{racine.nomProducteur(recolte.producteurId)}</td>
                  <td>{racine.nomExploitation(recolte.exploitationId)}</td>
                  <td>{jour(recolte.dateRecolte)}</td>
                  <td>
                    <strong>
                      {nombre(recolte.quantite)} {recolte.unite}
                    </strong>
                  </td>
                  <td>{Number(recolte.prixVente) === 0 ? '—' : `${nombre(recolte.prixVente)} FCFA`}</td>
                  <td>
                    {posting ? (
                      `✓ ${posting.stockCode}`
                    ) : (
                      <button
                        type="button"
                        className="secondary"
                        disabled={enSacs}
                        title={enSacs ? 'Pesée requise : kg ou tonnes' : 'Créer un lot de stock traçable'}
                        onClick={() => entrerEnStock(recolte)}
                      >
                        + Entrer en stock
                      </button>
                    )}
                  </td>
                  <td>
                    <ActionsLigne
                      bloquees={posting !== undefined}
                      modifier={() => ouvrirModification(recolte)}
                      supprimer={() => setASupprimer(recolte)}
                    />
                  </td>
                </tr>
              );
            })}
          </tbody>
        </TableauRegistre>
      </section>
    );
  }

  function dialogueRecolte() {
    const sansRattachement = producteurs.length === 0 || exploitations.length === 0;
    const parcelleId = formulaire.parcelleId ?? '';
    const fermer = () => setDialogueOuvert(false);
    return (
      <Dialogue
        eyebrow="MODULE RÉCOLTES"
        titre={enEdition !== null ? 'Modifier la récolte' : 'Nouvelle récolte'}
        classe="producerModal"
        fermer={fermer}
      >
        <Formulaire className="formGrid producerForm" onSubmit={enregistrer}>
          {sansRattachement && (
            <p className="formWarning full">
              Créez au moins un producteur et une exploitation avant d’enregistrer une récolte.
            </p>
          )}
          <label>
            Producteur
            <select
              required
              value={formulaire.producteurId}
              onChange={(event) =>
                changer({
                  producteurId: event.target.value,
                  exploitationId: premiereExploitation(exploitations, event.target.value),
                  parcelleId: '',
                  cultureId: '',
                })
              }
            >
              <option value="">Sélectionner un producteur</option>
              {producteurs.map((producteur, rang) => (
                <option key={cleDe(producteur, rang)} value={producteur.id}>
                  {`${producteur.code} · ${producteur.prenom} ${producteur.nom}`}
                </option>
              ))}
            </select>
          </label>
          <label>
            Exploitation
            <select
              required
              value={formulaire.exploitationId}
              onChange={(event) => changer({ exploitationId: event.target.value, parcelleId: '', cultureId: '' })}
            >
              <option value="">Sélectionner une exploitation</option>
              {exploitationsProposees(exploitations, formulaire.producteurId).map((exploitation, rang) => (
                <option key={cleDe(exploitation, rang)} value={exploitation.id}>
                  {`${exploitation.code} · ${exploitation.nom}`}
                </option>
              ))}
            </select>
          </label>
          <label>
            Culture
            <select
              value={formulaire.culture}
              onChange={(event) => changer({ culture: event.target.value, cultureId: '' })}
            >
              {ListeCultures.map((culture) => (
                <option key={culture} value={culture}>
                  {culture}
                </option>
              ))}
            </select>
          </label>
          <label>
            Parcelle liée (facultatif)
            <select value={parcelleId} onChange={(event) => changer({ parcelleId: event.target.value, cultureId: '' })}>
              <option value="">Aucune liaison</option>
              {parcellesProposees(parcellesDialogue, formulaire.exploitationId).map((parcelle) => (
                <option key={parcelle.id} value={parcelle.id}>
                  {`${parcelle.code} · ${parcelle.nom}`}
                </option>
              ))}
            </select>
          </label>
          <label>
            Culture enregistrée (facultatif)
            <select
              value={formulaire.cultureId ?? ''}
              disabled={parcelleId === ''}
              onChange={(event) => changer({ cultureId: event.target.value })}
            >
              <option value="">Aucune liaison</option>
              {culturesProposees(culturesDialogue, parcelleId, formulaire.culture).map((culture) => (
                <option key={culture.id} value={culture.id}>
                  {`${culture.code} · ${culture.culture}`}
                </option>
              ))}
            </select>
          </label>
          <label>
            Date de récolte
            <input
              type="date"
              required
              value={formulaire.dateRecolte}
              onChange={(event) => changer({ dateRecolte: event.target.value })}
            />
          </label>
          <label>
            Quantité
            <ChampNombre
              required
              min={0}
              step={0.01}
              valeur={formulaire.quantite}
              changer={(valeur) => changer({ quantite: valeur })}
            />
          </label>
          <label>
            Unité
            <select value={formulaire.unite} onChange={(event) => changer({ unite: event.target.value })}>
              {UNITES_RECOLTE.map((unite) => (
                <option key={unite} value={unite}>
                  {unite}
                </option>
              ))}
            </select>
          </label>
          <label>
            Prix unitaire (FCFA)
            <ChampNombre
              min={0}
              step={1}
              valeur={formulaire.prixVente}
              changer={(valeur) => changer({ prixVente: valeur })}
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
          <ActionsDialogue
            annuler={fermer}
            valider={enEdition !== null ? 'Enregistrer les modifications' : 'Créer la récolte'}
            desactive={sansRattachement}
          />
        </Formulaire>
      </Dialogue>
    );
  }

  function confirmationSuppression(recolte: Recolte) {
    return (
      <ConfirmationSuppression
        titre="Supprimer cette récolte ?"
        fermer={() => setASupprimer(null)}
        confirmer={supprimer}
      >
        La récolte{' '}
        <strong>
          {recolte.code} · {recolte.culture}
        </strong>{' '}
        sera supprimée de cet ordinateur.
      </ConfirmationSuppression>
    );
  }

  return {
    ecran,
    dialogues: () => (
      <>
        {dialogueOuvert && dialogueRecolte()}
        {aSupprimer && confirmationSuppression(aSupprimer)}
      </>
    ),
  };
}
