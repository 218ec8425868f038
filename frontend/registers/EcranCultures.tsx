import { useMemo, useState, type ReactNode } from 'react';
import { ActionsLigne } from '../kit/ActionsLigne';
import { BarreFiltres } from '../kit/BarreFiltres';
import { EnTeteModule } from '../kit/EnTeteModule';
import { EtatVide } from '../kit/EtatVide';
import { TableauRegistre } from '../kit/TableauRegistre';
import type { CultureEnregistree, Parcelle } from '../data/types';
import { remplacerEnregistrement } from '../data/vue';
import { ChampNombre } from '../kit/ChampNombre';
import { Chiffre } from '../kit/Chiffre';
import {
  compterRecoltesCulture,
  enregistrerCultures,
  lireParcellesCultures,
  migrerCultures,
  REGISTRE_CULTURES_ILLISIBLE,
} from './cultures.store';
import {
  compteursCultures,
  cultureModifiee,
  cultureParDefaut,
  filtrerCultures,
  formaterDateSemis,
  LISTE_CULTURES,
  nouvelleCulture,
  parcelleLiable,
  refusLiaisonRecolte,
  refusSaisieCulture,
  saisieDepuisCulture,
  surfaceAffichee,
  type SaisieCulture,
} from './cultures.rules';

// A new crop's sowing day defaults to the day the page was loaded, not the day the dialog opens.
const JOUR_DU_CHARGEMENT = new Date().toISOString().slice(0, 10);
const anneeCourante = () => String(new Date().getFullYear());
const STATUTS = ['Toutes', 'En cours', 'Terminée'];

function chargement() {
  return migrerCultures({
    maintenant: new Date().toISOString(),
    annee: anneeCourante(),
    nouvelId: () => crypto.randomUUID(),
  });
}

/** The crops screen's own frame: its confirmation must not close on a press on the backdrop. */
function Cadre(props: {
  classe: string;
  eyebrow: string;
  titre: string;
  fermer: () => void;
  fermerSurFond: boolean;
  role?: 'dialog' | 'alertdialog';
  children: ReactNode;
}) {
  return (
    <div className="modalBackdrop" onMouseDown={props.fermerSurFond ? props.fermer : undefined}>
      <section
        className={`modal ${props.classe}`}
        role={props.role ?? 'dialog'}
        aria-modal="true"
        aria-label={props.titre}
        onMouseDown={(event) => event.stopPropagation()}
      >
        <div className="modalHeader">
          <div>
            <span className="eyebrow">{props.eyebrow}</span>
            <h2>{props.titre}</h2>
          </div>
          <button type="button" onClick={props.fermer} aria-label="Fermer">
            ×
          </button>
        </div>
        {props.children}
      </section>
    </div>
  );
}

export function EcranCultures() {
  const [charge] = useState(chargement);
  const [cultures, setCultures] = useState<CultureEnregistree[]>(charge.cultures);
  const [parcellesDisponibles, setParcellesDisponibles] = useState<Parcelle[]>(lireParcellesCultures);
  const [recherche, setRecherche] = useState('');
  const [statutFiltre, setStatutFiltre] = useState('Toutes');
  const [saisie, setSaisie] = useState<SaisieCulture>(() => cultureParDefaut(anneeCourante(), JOUR_DU_CHARGEMENT));
  const [enEdition, setEnEdition] = useState<CultureEnregistree | null>(null);
  const [dialogueOuvert, setDialogueOuvert] = useState(false);
  const [aSupprimer, setASupprimer] = useState<CultureEnregistree | null>(null);
  const [message, setMessage] = useState(charge.message);

  const filtrees = useMemo(
    () => filtrerCultures(cultures, recherche, statutFiltre),
    [cultures, recherche, statutFiltre],
  );
  const compteurs = compteursCultures(cultures);
  const offertes = parcellesDisponibles.filter(parcelleLiable);

  function enregistrer(next: CultureEnregistree[], succes: string): boolean {
    // Never write over an entry this screen could not read: its records would be lost.
    if (charge.protege) {
      setMessage(REGISTRE_CULTURES_ILLISIBLE);
      return false;
    }
    const ecrit = enregistrerCultures(next, charge);
    if (!ecrit.ok) {
      setMessage(ecrit.error);
      return false;
    }
    setCultures(next);
    setMessage(succes);
    return true;
  }

  function ouvrirNouvelle() {
    setParcellesDisponibles(lireParcellesCultures());
    setEnEdition(null);
    setSaisie(cultureParDefaut(anneeCourante(), JOUR_DU_CHARGEMENT));
    setDialogueOuvert(true);
  }

  function ouvrirModification(culture: CultureEnregistree) {
    setParcellesDisponibles(lireParcellesCultures());
    setEnEdition(culture);
    setSaisie(saisieDepuisCulture(culture));
    setDialogueOuvert(true);
  }

  function changer(champs: Partial<SaisieCulture>) {
    setSaisie((courante) => ({ ...courante, ...champs }));
  }

  function choisirParcelle(id: string) {
    if (id === '') return changer({ parcelleId: '' });
    const parcelle = parcellesDisponibles.find((p) => p.id === id);
    changer({ parcelleId: id, parcelle: parcelle?.nom ?? '' });
  }

  function soumettre() {
    if (charge.protege) return setMessage(REGISTRE_CULTURES_ILLISIBLE);
    const refus = refusSaisieCulture(saisie);
    if (refus) return setMessage(refus);
    if (saisie.parcelleId !== '') {
      const parcelle = lireParcellesCultures().find((p) => p.id === saisie.parcelleId);
      if (!parcelleLiable(parcelle)) {
        return setMessage('Parcelle inactive, supprimée ou sans exploitation : liaison refusée.');
      }
    }
    const horodatage = new Date().toISOString();
    let ecrit: boolean;
    if (enEdition !== null) {
      const stockee = cultures.includes(enEdition) ? enEdition : undefined;
      const recoltes = compterRecoltesCulture(enEdition.id);
      if (!stockee || recoltes === null) {
        return setMessage('Impossible de vérifier les récoltes liées : modification refusée.');
      }
      const refusLiaison = refusLiaisonRecolte(stockee, saisie, recoltes);
      if (refusLiaison) return setMessage(refusLiaison);
      const modifiee = cultureModifiee(charge.originaux.get(stockee), stockee, saisie, horodatage);
      const next = remplacerEnregistrement(cultures, stockee, modifiee);
      ecrit = enregistrer(next, 'Culture modifiée.');
    } else {
      const next = [nouvelleCulture(saisie, cultures, crypto.randomUUID(), horodatage), ...cultures];
      ecrit = enregistrer(next, 'Culture enregistrée.');
    }
    if (ecrit) setDialogueOuvert(false);
  }

  function supprimer() {
    if (!aSupprimer) return;
    const recoltes = compterRecoltesCulture(aSupprimer.id);
    if (recoltes === null) {
      setASupprimer(null);
      return setMessage('Impossible de vérifier les récoltes liées : suppression refusée.');
    }
    if (recoltes > 0) {
      setASupprimer(null);
      return setMessage(`Suppression refusée : ${recoltes} récolte(s) liée(s) à cette culture.`);
    }
    if (
      enregistrer(
        cultures.filter((c) => c !== aSupprimer),
        'Culture supprimée.',
      )
    )
      setASupprimer(null);
  }

  return (
    <section className="culturesPage">
      <EnTeteModule
        eyebrow="PRODUCTION"
        titre="Cultures"
        phrase="Enregistrez simplement les cultures et les campagnes de vos parcelles."
        ajout="Nouvelle culture"
        ajouter={ouvrirNouvelle}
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
        recherche={recherche}
        chercher={setRecherche}
        statut={{ valeur: statutFiltre, options: STATUTS, changer: setStatutFiltre }}
        classe="cultureFilters"
        classeReinitialiser="ghost"
      />

      <TableauRegistre
        classe="producerTablePanel cultureTablePanel"
        colonnes={['Code', 'Culture', 'Parcelle', 'Campagne', 'Surface', 'Semis', 'Statut', 'Actions']}
        vide={
          filtrees.length === 0 && (
            <EtatVide
              signe="🌱"
              titre="Aucune culture"
              ligne="Ajoutez votre première culture ou modifiez les filtres de recherche."
              action={{ libelle: '+ Nouvelle culture', lancer: ouvrirNouvelle }}
            />
          )
        }
      >
        <tbody>
          {filtrees.map((culture) => (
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
                <strong>{surfaceAffichee(culture.superficie, charge.originaux.get(culture))}</strong>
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
                  modifier={() => ouvrirModification(culture)}
                  supprimer={() => setASupprimer(culture)}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </TableauRegistre>

      {dialogueOuvert && (
        <Cadre
          classe="cultureModal"
          eyebrow="CULTURES"
          titre={enEdition !== null ? 'Modifier la culture' : 'Nouvelle culture'}
          fermer={() => setDialogueOuvert(false)}
          fermerSurFond
        >
          <div className="formGrid producerForm">
            <label>
              Culture
              <select value={saisie.culture} onChange={(e) => changer({ culture: e.target.value })}>
                {LISTE_CULTURES.map((nom) => (
                  <option key={nom}>{nom}</option>
                ))}
              </select>
            </label>
            <label>
              Parcelle enregistrée
              <select value={saisie.parcelleId} onChange={(e) => choisirParcelle(e.target.value)}>
                <option value="">Non liée (historique / saisie libre)</option>
                {offertes.map((p) => (
                  <option key={p.id} value={p.id}>{`${p.code} · ${p.nom}`}</option>
                ))}
              </select>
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
              <input
                placeholder="2026"
                value={saisie.campagne}
                onChange={(e) => changer({ campagne: e.target.value })}
              />
            </label>
            <label>
              Superficie (ha)
              <ChampNombre
                min={0}
                step={0.01}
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
              <select value={saisie.statut} onChange={(e) => changer({ statut: e.target.value })}>
                <option>En cours</option>
                <option>Terminée</option>
              </select>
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
          <div className="modalActions">
            <button type="button" className="secondary" onClick={() => setDialogueOuvert(false)}>
              Annuler
            </button>
            <button type="button" onClick={soumettre}>
              {enEdition !== null ? 'Enregistrer les modifications' : 'Enregistrer'}
            </button>
          </div>
        </Cadre>
      )}

      {aSupprimer && (
        <Cadre
          classe="confirmModal"
          eyebrow="CONFIRMATION"
          titre={`Supprimer ${aSupprimer.code} ?`}
          role="alertdialog"
          fermer={() => setASupprimer(null)}
          fermerSurFond={false}
        >
          <p>
            La culture <strong>{aSupprimer.culture}</strong> sera supprimée de cet ordinateur.
          </p>
          <div className="modalActions">
            <button type="button" className="secondary" onClick={() => setASupprimer(null)}>
              Annuler
            </button>
            <button type="button" className="solidDanger" onClick={supprimer}>
              Supprimer
            </button>
          </div>
        </Cadre>
      )}

      {message !== '' && (
        <div className="toast" onClick={() => setMessage('')}>
          {message}
        </div>
      )}
    </section>
  );
}
