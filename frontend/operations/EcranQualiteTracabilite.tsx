// The quality screen: its figures, the check form, then the check register.
import { formatDateFr, ouTiret } from '../data/affichage';
import { RESULTATS_CONTROLE } from '../data/typesOperations';
import { ActionsFormulaire } from '../kit/ActionsFormulaire';
import { ActionsLigne } from '../kit/ActionsLigne';
import { Badge } from '../kit/Badge';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { Formulaire } from '../kit/Formulaire';
import { LigneStatut } from '../kit/LigneStatut';
import { Liste } from '../kit/Liste';
import { TableauRegistre } from '../kit/TableauRegistre';
import { teinteResultat } from './qualite.rules';
import { useEcranQualiteTracabilite, type EcranQualiteTracabilite as Ecran } from './useEcranQualiteTracabilite';

const COLONNES = ['Date', 'Produit / Lot', 'Résultat', 'Observations', 'Actions'];

export function EcranQualiteTracabilite() {
  const ecran = useEcranQualiteTracabilite();
  const { compteurs } = ecran;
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

      <FormulaireDuControle ecran={ecran} />
      <RegistreDesControles ecran={ecran} />
    </section>
  );
}

function FormulaireDuControle({ ecran }: { ecran: Ecran }) {
  const { formulaire, enEdition, changer } = ecran.edition;
  return (
    <section className="panel" id="qualite-formulaire">
      <h2>{enEdition === null ? 'Nouveau contrôle qualité' : 'Modifier un contrôle qualité'}</h2>
      <p>
        {enEdition === null
          ? 'Saisissez les informations du produit ou du lot à contrôler.'
          : 'Les changements seront appliqués au contrôle sélectionné.'}
      </p>
      <Formulaire className="formGrid" onSubmit={ecran.enregistrerControle}>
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
          valider={enEdition === null ? 'Enregistrer le contrôle' : 'Enregistrer les modifications'}
          annuler={enEdition === null ? undefined : ecran.annulerModification}
          libelleAnnuler="Annuler la modification"
        />
      </Formulaire>
      <LigneStatut message={ecran.message.texte} ton={ecran.message.erreur ? 'erreur' : 'succes'} />
    </section>
  );
}

function RegistreDesControles({ ecran }: { ecran: Ecran }) {
  const { controles, suppression } = ecran;
  return (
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
            <td>{ouTiret(controle.observations)}</td>
            <td>
              <ActionsLigne
                modifier={() => ecran.modifierControle(controle)}
                supprimer={() => suppression.demander(controle.id)}
                confirmation={suppression.pour(controle.id, () => ecran.supprimerControle(controle.id))}
              />
            </td>
          </tr>
        ))}
      </tbody>
    </TableauRegistre>
  );
}
