// The crops register: counters, search and status filter, the table, the crop dialog, the
// deletion question and the message, which stays until it is clicked.
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import { TableauRegistre } from '../kit/TableauRegistre';
import { ConfirmationCulture } from './ConfirmationCulture';
import { DialogueCulture } from './DialogueCulture';
import { formaterDateSemis, surfaceAffichee } from './cultures.rules';
import { useEcranCultures } from './useEcranCultures';

const STATUTS = ['Toutes', 'En cours', 'Terminée'];

export function EcranCultures() {
  const ecran = useEcranCultures();
  const { compteurs, edition, message } = ecran;

  return (
    <section className="culturesPage">
      <EnTeteModule
        eyebrow="PRODUCTION"
        titre="Cultures"
        phrase="Enregistrez simplement les cultures et les campagnes de vos parcelles."
        ajout="Nouvelle culture"
        ajouter={ecran.ouvrirNouvelle}
      />

      <div className="stats compactStats cultureStats">
        <Chiffre label="Total" valeur={compteurs.total} note="cultures enregistrées" />
        <Chiffre label="En cours" valeur={compteurs.enCours} note="cultures actives" />
        <Chiffre label="Superficie" valeur={compteurs.superficie} note="surface déclarée" />
        <Chiffre label="Campagnes" valeur={compteurs.campagnes} note="campagnes différentes" />
      </div>

      <BarreFiltres
        libelle="Rechercher une culture"
        indication="Rechercher par code, culture, parcelle, campagne..."
        recherche={edition.recherche}
        chercher={edition.chercher}
        statut={{ valeur: edition.filtre, options: STATUTS, changer: edition.filtrer }}
        classe="cultureFilters"
        classeReinitialiser="ghost"
      />

      <TableauRegistre
        classe="producerTablePanel cultureTablePanel"
        colonnes={['Code', 'Culture', 'Parcelle', 'Campagne', 'Surface', 'Semis', 'Statut', 'Actions']}
        vide={
          ecran.filtrees.length === 0 && (
            <EtatVide
              signe="🌱"
              titre="Aucune culture"
              ligne="Ajoutez votre première culture ou modifiez les filtres de recherche."
              action={{ libelle: '+ Nouvelle culture', lancer: ecran.ouvrirNouvelle }}
            />
          )
        }
      >
        <tbody>
          {ecran.filtrees.map((culture) => (
            <tr key={culture.id}>
              <td>
                <strong>{culture.code}</strong>
              </td>
              <td>
                <div className="identityCell">
                  <span className="avatar">🌱</span>
                  <div>
                    <strong>{culture.culture}</strong>
                    <small>{culture.variete || 'Variété non précisée'}</small>
                  </div>
                </div>
              </td>
              <td>{culture.parcelle}</td>
              <td>{culture.campagne}</td>
              <td>
                <strong>{surfaceAffichee(culture.superficie, () => ecran.stockee(culture))}</strong>
              </td>
              <td>{formaterDateSemis(culture.dateSemis)}</td>
              <td>
                <span className={culture.statut === 'En cours' ? 'status activeStatus' : 'status'}>
                  {culture.statut}
                </span>
              </td>
              <td>
                <ActionsLigne
                  discretes
                  modifier={() => ecran.ouvrirModification(culture)}
                  supprimer={() => edition.demanderSuppression(culture)}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>

      {edition.dialogueOuvert && (
        <DialogueCulture
          edition={edition}
          offertes={ecran.offertes}
          choisirParcelle={ecran.choisirParcelle}
          soumettre={ecran.soumettre}
        />
      )}

      {edition.aSupprimer && (
        <ConfirmationCulture
          culture={edition.aSupprimer}
          fermer={() => edition.demanderSuppression(null)}
          supprimer={ecran.supprimer}
        />
      )}

      {message !== '' && (
        <div className="toast" onClick={ecran.effacerMessage}>
          {message}
        </div>
      )}
    </section>
  );
}
