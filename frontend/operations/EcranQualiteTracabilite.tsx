import { useState, type FormEvent } from 'react';
import { formatDateFr } from '../data/affichage';
import { aujourdhuiLocal } from '../data/defauts';
import { CLES } from '../data/registres';
import { RESULTATS_CONTROLE, type ControleQualite } from '../data/typesOperations';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { TableauRegistre } from '../kit/TableauRegistre';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { Badge } from '../kit/Badge';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import {
  compteursQualite,
  controleDepuisFormulaire,
  controleVide,
  estControleQualite,
  formulaireDeControle,
  refusControle,
  teinteResultat,
  type FormulaireControle,
} from './qualite.rules';
import { useRegistre } from '../kit/useRegistre';
import { useSuppressionEnLigne } from './useSuppressionEnLigne';
import { Formulaire } from '../kit/Formulaire';

const COLONNES = ['Date', 'Produit / Lot', 'Résultat', 'Observations', 'Actions'];

export function EcranQualiteTracabilite() {
  const registre = useRegistre(CLES.qualite, estControleQualite);
  const controles = registre.liste;
  const [formulaire, setFormulaire] = useState<FormulaireControle>(() => controleVide(aujourdhuiLocal()));
  const [enEdition, setEnEdition] = useState<string | null>(null);
  const suppression = useSuppressionEnLigne<string>();
  const [message, setMessage] = useState({ texte: '', erreur: false });
  const compteurs = compteursQualite(controles);

  const informer = (texte: string, erreur = false) => setMessage({ texte, erreur });

  function changer(champ: keyof FormulaireControle, valeur: string) {
    setFormulaire((courant) => ({ ...courant, [champ]: valeur }));
  }

  function reinitialiser() {
    setFormulaire(controleVide(aujourdhuiLocal()));
    setEnEdition(null);
  }

  function enregistrerControle(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const refus = refusControle(formulaire);
    if (refus) return informer(refus, true);
    const controle = controleDepuisFormulaire(formulaire, enEdition ?? crypto.randomUUID());
    const suivante =
      enEdition === null
        ? registre.ajouter(controle)
        : registre.remplacer(
            (c) => c.id === enEdition,
            () => controle,
          );
    const ecrit = registre.ecrire(suivante, "Enregistrement impossible. Vérifiez l'espace de stockage disponible.");
    if (!ecrit.ok) return informer(ecrit.error, true);
    reinitialiser();
    informer(enEdition === null ? 'Contrôle qualité enregistré avec succès.' : 'Contrôle qualité modifié avec succès.');
  }

  function modifierControle(controle: ControleQualite) {
    setFormulaire(formulaireDeControle(controle));
    setEnEdition(controle.id);
    suppression.fermer();
    informer('Modification en cours : ajustez les champs, puis enregistrez.');
    document.getElementById('qualite-formulaire')?.scrollIntoView({ behavior: 'smooth', block: 'start' });
  }

  function annulerModification() {
    reinitialiser();
    informer('');
  }

  function supprimerControle(id: string) {
    const ecrit = registre.ecrire(
      registre.retirer((c) => c.id === id),
      'Suppression impossible. Les données existantes ont été conservées.',
    );
    if (!ecrit.ok) return informer(ecrit.error, true);
    suppression.fermer();
    if (enEdition === id) reinitialiser();
    informer('Contrôle qualité supprimé avec succès.');
  }

  return (
    <section className="producersPage operationsPage">
      <EnTeteModule
        eyebrow="TIVORO QUOREL · SUIVI AGRICOLE"
        titre="Qualité et traçabilité"
        phrase="Contrôlez la conformité des productions et retrouvez l'historique de chaque lot."
      />

      <div className="compactStats">
        <Chiffre label="Total contrôles" valeur={compteurs.total} ton="teinte-vert" />
        <Chiffre label="Conformes" valeur={compteurs.conformes} ton="teinte-vertClair" />
        <Chiffre label="Non conformes" valeur={compteurs.nonConformes} ton="teinte-rouge" />
        <Chiffre label="À vérifier" valeur={compteurs.aVerifier} ton="teinte-ambre" />
      </div>

      <section className="panel" id="qualite-formulaire">
        <h2>{enEdition === null ? 'Nouveau contrôle qualité' : 'Modifier un contrôle qualité'}</h2>
        <p>
          {enEdition === null
            ? 'Saisissez les informations du produit ou du lot à contrôler.'
            : 'Les changements seront appliqués au contrôle sélectionné.'}
        </p>
        <Formulaire className="formGrid" onSubmit={enregistrerControle}>
          <label htmlFor="qualite-date">
            Date du contrôle
            <input
              id="qualite-date"
              type="date"
              value={formulaire.date}
              onChange={(e) => changer('date', e.target.value)}
            />
          </label>
          <label htmlFor="qualite-produit-lot">
            Produit / Lot
            <input
              id="qualite-produit-lot"
              placeholder="Ex. : Tomates – Lot 2026-001"
              value={formulaire.produitLot}
              onChange={(e) => changer('produitLot', e.target.value)}
            />
          </label>
          <label htmlFor="qualite-resultat">
            Résultat du contrôle
            <Liste
              id="qualite-resultat"
              valeur={formulaire.resultat}
              valeurs={RESULTATS_CONTROLE}
              changer={(v) => changer('resultat', v)}
            />
          </label>
          <label htmlFor="qualite-observations" className="full">
            Observations
            <textarea
              id="qualite-observations"
              rows={3}
              placeholder="Constats, anomalies ou remarques sur le contrôle…"
              value={formulaire.observations}
              onChange={(e) => changer('observations', e.target.value)}
            />
          </label>
          <ActionsFormulaire
            nouveau="Enregistrer le contrôle"
            enEdition={enEdition !== null}
            annuler={annulerModification}
          />
        </Formulaire>
        <LigneStatut message={message.texte} ton={message.erreur ? 'erreur' : 'succes'} />
      </section>

      <TableauRegistre
        classe="operationTablePanel"
        entete={
          <>
            <div className="panelTitle">
              <h2>Registre des contrôles qualité</h2>
              <span>{controles.length}</span>
            </div>
            <p>Historique des contrôles enregistrés sur cet appareil.</p>
          </>
        }
        colonnes={COLONNES}
        vide={
          controles.length === 0 && <p className="emptySentence">Aucun contrôle qualité enregistré pour le moment.</p>
        }
      >
        <tbody>
          {controles.map((controle, rang) => (
            <tr key={`${rang}-${controle.id}`}>
              <td>{formatDateFr(controle.date)}</td>
              <td>{controle.produitLot}</td>
              <td>
                <Badge teinte={teinteResultat(controle.resultat)}>{controle.resultat}</Badge>
              </td>
              <td>{controle.observations || '—'}</td>
              <td>
                <ActionsLigne
                  modifier={() => modifierControle(controle)}
                  supprimer={() => suppression.demander(controle.id)}
                  confirmation={suppression.pour(controle.id, () => supprimerControle(controle.id))}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>
    </section>
  );
}
