// The parcels register: counters, search, the table, the parcel dialog and the deletion question.
import type { Exploitation } from '../data/types';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { Chiffre } from '../kit/Chiffre';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import { TableauRegistre } from '../kit/TableauRegistre';
import { DialogueParcelle } from './DialogueParcelle';
import { localisation } from './localisation';
import { gpsAffiche, hectares, nomFerme } from './parcelles.rules';
import { useEcranParcelles } from './useEcranParcelles';

export function EcranParcelles({ exploitations }: { exploitations: Exploitation[] }) {
  const ecran = useEcranParcelles(exploitations);
  const { compteurs, edition, statut } = ecran;

  return (
    <section className="producersPage exploitationsPage">
      <EnTeteModule
        eyebrow="GESTION FONCIÈRE"
        titre="Parcelles"
        phrase="Registre des parcelles, superficies, localisations et coordonnées GPS."
        ajout="Nouvelle parcelle"
        ajouter={ecran.ouvrirNouvelle}
      />

      <div className="stats compactStats">
        <Chiffre label="Parcelles" valeur={compteurs.total} note="enregistrées" />
        <Chiffre label="Superficie totale" valeur={compteurs.superficie} note="déclarée" />
        <Chiffre label="Actives" valeur={compteurs.actives} note="parcelles" />
        <Chiffre label="Géolocalisées" valeur={compteurs.geolocalisees} note="coordonnées renseignées" />
      </div>

      {statut !== '' && <p role="status">{statut}</p>}

      <BarreFiltres
        libelle="Rechercher une parcelle"
        indication="Rechercher une parcelle, commune, exploitation…"
        recherche={edition.recherche}
        chercher={edition.chercher}
      />

      <TableauRegistre
        classe="producerTablePanel exploitationTablePanel"
        colonnes={['Code', 'Parcelle', 'Exploitation', 'Superficie', 'Localisation', 'GPS', 'Statut', 'Actions']}
        vide={
          ecran.filtrees.length === 0 && (
            <EtatVide
              signe="📍"
              titre={ecran.parcelles.length > 0 ? 'Aucun résultat' : 'Aucune parcelle enregistrée'}
              ligne="Créez une parcelle pour commencer."
            />
          )
        }
      >
        <tbody>
          {ecran.filtrees.map((parcelle) => (
            <tr key={parcelle.id}>
              <td>
                <strong>{parcelle.code}</strong>
              </td>
              <td>{parcelle.nom}</td>
              <td>{nomFerme(exploitations, parcelle.exploitationId) ?? '—'}</td>
              <td>{hectares(parcelle.superficie)}</td>
              <td>{localisation(parcelle.village, parcelle.commune, parcelle.region)}</td>
              <td>{gpsAffiche(parcelle)}</td>
              <td>
                <span className={parcelle.statut === 'Active' ? 'status activeStatus' : 'status'}>
                  {parcelle.statut}
                </span>
              </td>
              <td>
                <ActionsLigne
                  modifier={() => ecran.ouvrirModification(parcelle)}
                  supprimer={() => ecran.demanderSuppression(parcelle)}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>

      {edition.dialogueOuvert && (
        <DialogueParcelle edition={edition} exploitations={exploitations} statut={statut} soumettre={ecran.soumettre} />
      )}

      {edition.aSupprimer && (
        <ConfirmationSuppression
          eyebrow="MODULE PARCELLES"
          titre="Confirmer la suppression"
          fermer={() => edition.demanderSuppression(null)}
          confirmer={ecran.confirmerSuppression}
        >
          {`Supprimer définitivement la parcelle ${edition.aSupprimer.code} ?`}
        </ConfirmationSuppression>
      )}
    </section>
  );
}
