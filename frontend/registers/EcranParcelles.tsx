import { useMemo, useState, type FormEvent } from 'react';
import { Dialogue } from '../kit/Dialogue';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { ConfirmationSuppression } from '../kit/ConfirmationSuppression';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import { TableauRegistre } from '../kit/TableauRegistre';
import type { Exploitation, Parcelle } from '../data/types';
import { Chiffre } from '../kit/Chiffre';
import { localisation } from './localisation';
import { lireParcelles } from '../data/lecteurs';
import { cleDe, remplacerEnregistrement } from '../data/vue';
import { compterLiaisonsParcelle, enregistrerParcelles } from './parcelles.store';
import {
  compteursParcelles,
  filtrerParcelles,
  gpsAffiche,
  hectares,
  nomFerme,
  nouvelleParcelle,
  parcelleModifiee,
  parcelleParDefaut,
  refusLiaisonsModification,
  refusLiaisonsSuppression,
  refusSaisieParcelle,
  saisieDepuisParcelle,
  superficieSaisie,
  type SaisieParcelle,
} from './parcelles.rules';
import { ActionsDialogue } from '../kit/ActionsDialogue';
import { ChampNombre } from '../kit/ChampNombre';
import { Formulaire } from '../kit/Formulaire';

const ILLISIBLE =
  'Registre des parcelles illisible : enregistrement refusé pour protéger les données stockées. Réparez-le ou restaurez une sauvegarde.';
const ECHEC = 'Erreur : impossible de sauvegarder. Les modifications n’ont pas été appliquées.';

export function EcranParcelles({ exploitations }: { exploitations: Exploitation[] }) {
  const [stocke] = useState(lireParcelles);
  const [parcelles, setParcelles] = useState<Parcelle[]>(stocke.parcelles);
  const [recherche, setRecherche] = useState('');
  const [aSupprimer, setASupprimer] = useState<Parcelle | null>(null);
  const [saisie, setSaisie] = useState<SaisieParcelle>(parcelleParDefaut);
  const [enEdition, setEnEdition] = useState<Parcelle | null>(null);
  const [dialogueOuvert, setDialogueOuvert] = useState(false);
  const [statut, setStatut] = useState(stocke.illisible ? ILLISIBLE : '');

  const filtrees = useMemo(
    () => filtrerParcelles(parcelles, recherche, exploitations),
    [parcelles, recherche, exploitations],
  );
  const compteurs = compteursParcelles(parcelles);

  function enregistrer(next: Parcelle[]): boolean {
    // An unreadable register is not an empty one: its stored text stays until it is repaired.
    if (stocke.illisible) {
      setStatut(ILLISIBLE);
      return false;
    }
    const ecrit = enregistrerParcelles(next, stocke.horsRegistre);
    if (!ecrit.ok) {
      setStatut(ECHEC);
      return false;
    }
    setParcelles(next);
    return true;
  }

  function ouvrirNouvelle() {
    setSaisie(parcelleParDefaut);
    setEnEdition(null);
    setStatut(stocke.illisible ? ILLISIBLE : '');
    setDialogueOuvert(true);
  }

  function ouvrirModification(parcelle: Parcelle) {
    setSaisie(saisieDepuisParcelle(parcelle));
    setEnEdition(parcelle);
    setStatut(stocke.illisible ? ILLISIBLE : '');
    setDialogueOuvert(true);
  }

  function changer<K extends keyof SaisieParcelle>(champ: K, valeur: SaisieParcelle[K]) {
    setSaisie((courante) => ({ ...courante, [champ]: valeur }));
  }

  function soumettre(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (stocke.illisible) return setStatut(ILLISIBLE);
    const refus = refusSaisieParcelle(saisie, exploitations);
    if (refus) return setStatut(refus);
    let next: Parcelle[];
    if (enEdition !== null) {
      const stockee = enEdition;
      if (!parcelles.includes(stockee)) return setStatut('Parcelle introuvable : modification refusée.');
      const liaisons = compterLiaisonsParcelle(stockee.id);
      if (!liaisons) return setStatut('Impossible de vérifier les liaisons : opération refusée.');
      const refusLiaison = refusLiaisonsModification(stockee, saisie, liaisons);
      if (refusLiaison) return setStatut(refusLiaison);
      const modifiee = parcelleModifiee(stockee, saisie, new Date());
      next = remplacerEnregistrement(parcelles, stockee, modifiee);
    } else {
      // Every stored code counts, those of the parcels the screen cannot show included.
      const codes = [...parcelles, ...stocke.horsRegistre.map(({ element }) => element)];
      next = [nouvelleParcelle(saisie, codes, crypto.randomUUID(), new Date()), ...parcelles];
    }
    if (enregistrer(next)) setStatut('Enregistrement effectué.');
    setDialogueOuvert(false);
    setEnEdition(null);
  }

  function refusSuppression(parcelle: Parcelle): string | null {
    const liaisons = compterLiaisonsParcelle(parcelle.id);
    if (!liaisons) return 'Impossible de vérifier les liaisons : suppression refusée.';
    return refusLiaisonsSuppression(liaisons);
  }

  function demanderSuppression(parcelle: Parcelle) {
    const refus = refusSuppression(parcelle);
    if (refus) return setStatut(refus);
    setASupprimer(parcelle);
  }

  function confirmerSuppression() {
    if (!aSupprimer) return;
    const refus = refusSuppression(aSupprimer);
    setASupprimer(null);
    if (refus) return setStatut(refus);
    if (enregistrer(parcelles.filter((p) => p !== aSupprimer))) setStatut('Parcelle supprimée.');
  }

  return (
    <section className="producersPage exploitationsPage">
      <EnTeteModule
        eyebrow="GESTION FONCIÈRE"
        titre="Parcelles"
        phrase="Registre des parcelles, superficies, localisations et coordonnées GPS."
        ajout="Nouvelle parcelle"
        ajouter={ouvrirNouvelle}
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
        recherche={recherche}
        chercher={setRecherche}
      />

      <TableauRegistre
        classe="producerTablePanel exploitationTablePanel"
        colonnes={['Code', 'Parcelle', 'Exploitation', 'Superficie', 'Localisation', 'GPS', 'Statut', 'Actions']}
        vide={
          filtrees.length === 0 && (
            <EtatVide
              signe="📍"
              titre={parcelles.length > 0 ? 'Aucun résultat' : 'Aucune parcelle enregistrée'}
              ligne="Créez une parcelle pour commencer."
            />
          )
        }
      >
        <tbody>
          {filtrees.map((parcelle) => (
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
                  modifier={() => ouvrirModification(parcelle)}
                  supprimer={() => demanderSuppression(parcelle)}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>

      {dialogueOuvert && (
        <Dialogue
          eyebrow="MODULE PARCELLES"
          titre={enEdition !== null ? 'Modifier la parcelle' : 'Nouvelle parcelle'}
          classe="producerModal"
          fermer={() => setDialogueOuvert(false)}
        >
          <Formulaire className="formGrid producerForm" onSubmit={soumettre}>
            <label>
              Nom
              <input required value={saisie.nom} onChange={(e) => changer('nom', e.target.value)} />
            </label>
            <label>
              Exploitation
              <select value={saisie.exploitationId} onChange={(e) => changer('exploitationId', e.target.value)}>
                <option value="">Non rattachée</option>
                {exploitations.map((ferme, rang) => (
                  <option key={cleDe(ferme, rang)} value={ferme.id}>
                    {`${ferme.code} · ${ferme.nom}`}
                  </option>
                ))}
              </select>
            </label>
            <label>
              Superficie (ha)
              <ChampNombre
                required
                min={0.0001}
                step="any"
                valeur={superficieSaisie(saisie.superficie)}
                changer={(valeur) => changer('superficie', String(valeur))}
              />
            </label>
            <label>
              Statut
              <select value={saisie.statut} onChange={(e) => changer('statut', e.target.value)}>
                <option value="Active">Active</option>
                <option value="Inactive">Inactive</option>
              </select>
            </label>
            <label>
              Région
              <input value={saisie.region} onChange={(e) => changer('region', e.target.value)} />
            </label>
            <label>
              Commune
              <input value={saisie.commune} onChange={(e) => changer('commune', e.target.value)} />
            </label>
            <label>
              Village
              <input value={saisie.village} onChange={(e) => changer('village', e.target.value)} />
            </label>
            <label>
              Latitude GPS
              <input value={saisie.latitude} onChange={(e) => changer('latitude', e.target.value)} />
            </label>
            <label>
              Longitude GPS
              <input value={saisie.longitude} onChange={(e) => changer('longitude', e.target.value)} />
            </label>
            <label className="full">
              Observations
              <textarea value={saisie.observations} onChange={(e) => changer('observations', e.target.value)} />
            </label>
            {/* The status line lies under the dialog's backdrop: a refusal is told here too. */}
            {statut !== '' && (
              <p className="refusDialogue full" role="alert">
                {statut}
              </p>
            )}
            <ActionsDialogue annuler={() => setDialogueOuvert(false)} valider="Enregistrer" />
          </Formulaire>
        </Dialogue>
      )}

      {aSupprimer && (
        <ConfirmationSuppression
          eyebrow="MODULE PARCELLES"
          titre="Confirmer la suppression"
          fermer={() => setASupprimer(null)}
          confirmer={confirmerSuppression}
        >
          {`Supprimer définitivement la parcelle ${aSupprimer.code} ?`}
        </ConfirmationSuppression>
      )}
    </section>
  );
}
