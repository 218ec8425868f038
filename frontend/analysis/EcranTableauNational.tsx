import { useMemo, useState } from 'react';
import {
  lireArticlesStock,
  lireExploitations,
  lireLotsTransformation,
  lireProducteurs,
  lireRecoltes,
} from '../data/lecteurs';
import {
  calculerAgriculture,
  filieresNational,
  filtresVides,
  formatNational,
  optionsTerritoire,
  preparerNational,
  regionsNiger,
  type DonneesNational,
  type Filtres,
  type IdFiliere,
} from './national.rules';
import { lireSource } from './sources';
import { Chiffre } from '../kit/Chiffre';
import { Tableau } from '../kit/TableauRegistre';
import { Liste } from '../kit/Liste';

// An unreadable register counts as empty here, without a message: this screen only gives an overview.
function lireNational(): DonneesNational {
  return preparerNational({
    producteurs: lireSource(lireProducteurs).lignes,
    exploitations: lireSource(lireExploitations).lignes,
    recoltes: lireSource(lireRecoltes).lignes,
    stocks: lireSource(lireArticlesStock).lignes,
    lots: lireSource(lireLotsTransformation).lignes,
  });
}

export function EcranTableauNational() {
  const [donnees, setDonnees] = useState(lireNational);
  const [filiere, setFiliere] = useState<IdFiliere>('agriculture');
  const [filtres, setFiltres] = useState<Filtres>(filtresVides);

  const options = useMemo(() => optionsTerritoire(donnees, filtres), [donnees, filtres]);
  const agriculture = useMemo(() => calculerAgriculture(donnees, filtres), [donnees, filtres]);

  function actualiser() {
    setFiltres(filtresVides);
    setDonnees(lireNational());
  }

  const choisie = filieresNational.find((f) => f.id === filiere) ?? filieresNational[0];

  return (
    <div className="analysePage nationalPage">
      <header className="analyseHeader">
        <span className="eyebrow">TIVORO QUOREL · OBSERVATOIRE TERRITORIAL</span>
        <h1>🇳🇪 Tableau national du Niger</h1>
        <p>Pilotage multisectoriel · Territoires · Filières · Indicateurs opérationnels</p>
        <div className="analyseBadges">
          <span className="badge">● HORS LIGNE</span>
          <span className="badge">LECTURE SEULE</span>
        </div>
        <hr />
        <p>
          Périmètre : données enregistrées dans cette installation TIVORO. Aucun chiffre présenté ici ne constitue une
          statistique nationale officielle.
        </p>
      </header>

      <nav aria-label="Filières" className="analyseOnglets">
        {filieresNational.map((f) => (
          <button
            type="button"
            key={f.id}
            className={f.id === filiere ? 'actif' : 'secondary'}
            aria-pressed={f.id === filiere}
            onClick={() => setFiliere(f.id)}
          >
            <span aria-hidden="true">{f.icon}</span> <strong>{f.label}</strong> <small>{f.subtitle}</small>
          </button>
        ))}
      </nav>

      <section className="panel">
        <div className="panelTitle">
          <div>
            <h2>Explorer le territoire</h2>
            <p>Référentiel : 8 régions du Niger · Départements et communes disponibles dans les registres locaux</p>
          </div>
          <button type="button" onClick={actualiser}>
            ↻ Actualiser / Réinitialiser
          </button>
        </div>
        <div className="analyseFiltres">
          <label>
            Pays
            <Liste valeur="NE" valeurs={[{ valeur: 'NE', libelle: '🇳🇪 Niger' }]} changer={() => undefined} />
          </label>
          <ChoixNom
            label="Région"
            tous="Toutes les régions"
            noms={regionsNiger.regions.map((region) => region.nom)}
            valeur={filtres.region}
            choisir={(region) => setFiltres({ ...filtres, region, departement: '', commune: '' })}
          />
          <ChoixNom
            label="Département"
            tous="Tous les départements"
            noms={options.departements}
            valeur={filtres.departement}
            choisir={(departement) => setFiltres({ ...filtres, departement, commune: '' })}
          />
          <ChoixNom
            label="Commune"
            tous="Toutes les communes"
            noms={options.communes}
            valeur={filtres.commune}
            choisir={(commune) => setFiltres({ ...filtres, commune })}
          />
          <ChoixNom
            label="Culture"
            tous="Toutes les cultures"
            noms={donnees.cultures}
            valeur={filtres.culture}
            choisir={(culture) => setFiltres({ ...filtres, culture })}
          />
        </div>
        <p className="analyseNote">
          Les départements et communes ne constituent pas encore un référentiel national exhaustif. Les noms issus des
          registres sont rapprochés sans distinction de casse ou d'accents. Une région sans enregistrement reste
          visible.
        </p>
      </section>

      {filiere === 'agriculture' ? (
        <Agriculture donnees={donnees} vue={agriculture} />
      ) : (
        <section className="panel">
          <h2>
            <span aria-hidden="true">{choisie.icon}</span> {choisie.label}
          </h2>
          <p>
            Espace sectoriel prévu pour le pilotage des activités, des exploitants, des unités de production et des
            indicateurs territoriaux. Les registres spécialisés et leurs indicateurs devront être développés et vérifiés
            avant toute consolidation nationale.
          </p>
          <div className="analyseEncadre">
            {filiere === 'transformation'
              ? `${donnees.nombreLots} lot(s) de transformation présents dans le registre local (non ventilés géographiquement).`
              : "Aucun registre sectoriel dédié n'est encore connecté. Aucun chiffre fictif n'est affiché."}
          </div>
          <p>
            Architecture prête pour une future extension multi-pays, après intégration de référentiels administratifs
            vérifiés.
          </p>
        </section>
      )}

      <p className="analysePied">
        {[
          'TIVORO Quorel',
          'Données locales exclusivement',
          'Lecture seule',
          'Hors ligne',
          'Unités de récolte conservées séparément',
          'Aucun ajout aux stocks',
        ].join(' · ')}
      </p>
    </div>
  );
}

interface PropsChoix {
  label: string;
  /** The first option, for "all". */
  tous: string;
  noms: readonly string[];
  valeur: string;
  choisir: (nom: string) => void;
}

function ChoixNom({ label, tous, noms, valeur, choisir }: PropsChoix) {
  return (
    <label>
      {label}
      <Liste valeur={valeur} valeurs={noms} aucun={tous} changer={choisir} />
    </label>
  );
}

function Agriculture({ donnees, vue }: { donnees: DonneesNational; vue: ReturnType<typeof calculerAgriculture> }) {
  const plusGrand = Math.max(1, ...donnees.regions.map((r) => r.producteurs));
  const tuiles = [
    { label: 'Producteurs', valeur: formatNational(vue.producteurs), note: 'Personnes enregistrées', icone: '👥' },
    { label: 'Exploitations', valeur: formatNational(vue.exploitations), note: 'Unités enregistrées', icone: '🏡' },
    {
      label: 'Superficie déclarée',
      valeur: formatNational(vue.superficie),
      note: 'Unité de superficie non certifiée',
      icone: '📐',
    },
    { label: 'Récoltes', valeur: formatNational(vue.recoltes), note: 'Enregistrements filtrés', icone: '🌾' },
    {
      label: 'Stocks en alerte',
      valeur: vue.alertes ? formatNational(vue.alertes.length) : '—',
      note: vue.alertes ? 'Seuils du registre' : 'Non ventilables par territoire',
      icone: '⚠️',
    },
  ];
  return (
    <>
      <div className="analyseTuiles">
        {tuiles.map((tuile) => (
          <Chiffre key={tuile.label} {...tuile} />
        ))}
      </div>

      <section className="panel">
        <h2>Récoltes par culture</h2>
        <p className="analyseNote">Volumes regroupés par culture et par unité, sans conversion implicite.</p>
        {vue.groupes.length === 0 ? (
          <p>Aucune récolte correspondant à la sélection.</p>
        ) : (
          <ul className="analyseListe" aria-label="Récoltes par culture">
            {vue.groupes.map((groupe) => (
              <li key={groupe.libelle}>
                <span>{groupe.libelle}</span>
                <strong>{formatNational(groupe.volume)}</strong>
              </li>
            ))}
          </ul>
        )}
      </section>

      <div className="contentGrid">
        <section className="panel">
          <h2>Couverture territoriale</h2>
          <p className="analyseNote">Producteurs enregistrés dans les huit régions du Niger.</p>
          <ul className="analyseBarres">
            {donnees.regions.map((region) => (
              <li key={region.nom}>
                <span>{region.nom}</span>
                <i>
                  <b style={{ width: `${(region.producteurs / plusGrand) * 100}%` }} />
                </i>
                <strong>{region.producteurs}</strong>
              </li>
            ))}
          </ul>
        </section>
        <section className="panel">
          <h2>Synthèse par région</h2>
          <p className="analyseNote">
            Un territoire sans donnée enregistrée n'est pas assimilé à une production nulle.
          </p>
          <Tableau
            classe="analyseTableau"
            colonnes={['Région', 'Producteurs', 'Exploitations', 'Récoltes', 'Couverture']}
          >
            <tbody>
              {donnees.regions.map((region) => {
                const renseigne = region.producteurs + region.exploitations + region.recoltes > 0;
                return (
                  <tr key={region.nom}>
                    <td>{region.nom}</td>
                    <td>{formatNational(region.producteurs)}</td>
                    <td>{formatNational(region.exploitations)}</td>
                    <td>{formatNational(region.recoltes)}</td>
                    <td className={renseigne ? 'analyseVert' : 'analyseAmbre'}>
                      {renseigne ? 'Données locales' : 'Non renseigné'}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </Tableau>
        </section>
      </div>

      <section className="panel">
        <h2>Vigilance sur les stocks</h2>
        {vue.alertes === null ? (
          <p>
            Les stocks du registre ne possèdent pas de rattachement territorial fiable. Les alertes par région,
            département ou commune ne sont donc pas calculées.
          </p>
        ) : (
          <>
            <p>
              {vue.lignesStock} ligne(s) de stock · {vue.alertes.length} alerte(s) au regard des seuils enregistrés.
            </p>
            {vue.alertes.length === 0 ? (
              <p>Aucune alerte détectée selon les seuils enregistrés.</p>
            ) : (
              <ul className="analyseListe" aria-label="Alertes de stock">
                {vue.alertes.slice(0, 8).map((alerte, index) => (
                  <li key={index}>
                    <span>
                      ⚠️ <strong>{alerte.produit}</strong> — {formatNational(alerte.quantite)} {alerte.unite} · Seuil :{' '}
                      {formatNational(alerte.seuil)} {alerte.unite}
                    </span>
                  </li>
                ))}
              </ul>
            )}
          </>
        )}
      </section>
    </>
  );
}
