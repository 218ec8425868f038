import { useMemo, useState } from 'react';
import {
  lireArticlesStock,
  lireControlesQualite,
  lireCulturesEnregistrees,
  lireEmployes,
  lireEquipements,
  lireExploitations,
  lireFormations,
  lireLivraisons,
  lireLotsTransformation,
  lireParcellesEnregistrees,
  lireProducteurs,
  lireRecoltes,
} from '../data/lecteurs';
import { formatNombre } from '../data/nombres';
import { CLES } from '../data/registres';
import { calculerDecision, domainesDecision, sourcesDecision, type CleDecision } from './decision.rules';
import { lireSource, type Source } from './sources';
import { Chiffre } from '../kit/Chiffre';
import { Tableau } from '../kit/TableauRegistre';
import { Liste } from '../kit/Liste';

const LECTEURS: Record<CleDecision, Parameters<typeof lireSource>[0]> = {
  [CLES.producteurs]: lireProducteurs,
  [CLES.exploitations]: lireExploitations,
  [CLES.parcelles]: lireParcellesEnregistrees,
  [CLES.cultures]: lireCulturesEnregistrees,
  [CLES.recoltes]: lireRecoltes,
  [CLES.stocks]: lireArticlesStock,
  [CLES.equipements]: lireEquipements,
  [CLES.employes]: lireEmployes,
  [CLES.formations]: lireFormations,
  [CLES.qualite]: lireControlesQualite,
  [CLES.livraisons]: lireLivraisons,
  [CLES.lotsTransformation]: lireLotsTransformation,
};

function lireSources(): Record<CleDecision, Source> {
  // One entry for each key of the list: the record is complete.
  return Object.fromEntries(sourcesDecision.map(({ cle }) => [cle, lireSource(LECTEURS[cle])])) as Record<
    CleDecision,
    Source
  >;
}

type Domaine = (typeof domainesDecision)[number];

export function EcranDecision() {
  const [sources, setSources] = useState(lireSources);
  const [domaine, setDomaine] = useState<Domaine>('Toutes');
  const figures = useMemo(() => calculerDecision(sources), [sources]);

  return (
    <div className="analysePage decisionPage">
      <header className="analyseHeader analyseHeaderAction">
        <div>
          <span className="eyebrow">PILOTAGE & ANALYSE</span>
          <h1>Business Intelligence</h1>
          <p>
            Tableau de bord décisionnel · Indicateurs calculés à partir des données locales réellement enregistrées dans
            TIVORO.
          </p>
        </div>
        <button type="button" onClick={() => setSources(lireSources())}>
          ↻ Actualiser les indicateurs
        </button>
      </header>

      <div className="compactStats">
        {[
          {
            label: 'Enregistrements analysés',
            valeur: formatNombre(figures.enregistrements),
            note: 'Toutes sources confondues',
          },
          {
            label: 'Sources avec données',
            valeur: `${figures.avecDonnees} / ${sourcesDecision.length}`,
            note: 'Modules détectés',
          },
          {
            label: 'Livraisons effectuées',
            valeur: formatNombre(figures.livraisonsEffectuees),
            note: `${figures.livraisons} livraison(s) au total`,
          },
          {
            label: 'Lots terminés',
            valeur: formatNombre(figures.lotsTermines),
            note: `${figures.lots} lot(s) au total`,
          },
        ].map((tuile) => (
          <Chiffre key={tuile.label} {...tuile} />
        ))}
      </div>

      <div className="contentGrid">
        <ActiviteParModule figures={figures} domaine={domaine} setDomaine={setDomaine} />
        <IndicateursOperationnels figures={figures} />
      </div>

      <EtatDesSources figures={figures} />

      <p className="analysePied">
        Actualisation manuelle · Données conservées uniquement sur cet appareil · Les résultats dépendent des
        enregistrements présents et des formats de stockage des modules.
      </p>
    </div>
  );
}

type Figures = ReturnType<typeof calculerDecision>;

function ActiviteParModule({
  figures,
  domaine,
  setDomaine,
}: {
  figures: Figures;
  domaine: Domaine;
  setDomaine: (domaine: Domaine) => void;
}) {
  const lignesAffichees = figures.lignes.filter((ligne) => domaine === 'Toutes' || ligne.categorie === domaine);
  const plusGrand = Math.max(1, ...lignesAffichees.map((ligne) => ligne.lignes.length));
  return (
    <section className="panel">
      <div className="panelTitle">
        <div>
          <h2>Activité par module</h2>
          <p className="analyseNote">Nombre d'enregistrements par source, sans addition de quantités incompatibles.</p>
        </div>
        <label>
          Domaine{' '}
          <Liste
            valeur={domaine}
            valeurs={domainesDecision}
            changer={(valeur) => setDomaine(valeur as Domaine) /* the options are the domains */}
          />
        </label>
      </div>
      <ul className="analyseBarres" aria-label="Activité par module">
        {lignesAffichees.map((ligne) => (
          <li key={ligne.cle}>
            <span>{ligne.titre}</span>
            <i>
              <b style={{ width: `${(ligne.lignes.length / plusGrand) * 100}%` }} />
            </i>
            <strong>{formatNombre(ligne.lignes.length)}</strong>
          </li>
        ))}
      </ul>
    </section>
  );
}

function IndicateursOperationnels({ figures }: { figures: Figures }) {
  const operationnels = [
    { label: 'Livraisons planifiées', source: 'Logistique', valeur: figures.livraisonsPlanifiees },
    { label: 'Livraisons en cours', source: 'Logistique', valeur: figures.livraisonsEnCours },
    { label: 'Lots en cours', source: 'Transformation', valeur: figures.lotsEnCours },
    { label: 'Contrôles non conformes', source: 'Qualité', valeur: figures.controlesNonConformes },
    { label: 'Contrôles à vérifier', source: 'Qualité', valeur: figures.controlesAVerifier },
  ];
  return (
    <section className="panel">
      <h2>Indicateurs opérationnels</h2>
      <ul className="analyseListe" aria-label="Indicateurs opérationnels">
        {operationnels.map((ligne) => (
          <li key={ligne.label}>
            <span>
              {ligne.label} <small>{ligne.source}</small>
            </span>
            <strong>{ligne.valeur}</strong>
          </li>
        ))}
      </ul>
      <div className="analyseEncadre">
        <span>Rendement moyen des lots renseignés</span>
        <strong>
          {figures.rendementMoyen === null ? '—' : `${formatNombre(figures.rendementMoyen, { decimales: 1 })} %`}
        </strong>
        <small>
          {figures.lotsUtilisables} lot(s) avec quantités entrante et sortante valides · moyenne des rendements
          individuels, à unité identique par lot
        </small>
      </div>
    </section>
  );
}

function EtatDesSources({ figures }: { figures: Figures }) {
  return (
    <section className="panel">
      <h2>État des sources de données</h2>
      <p className="analyseNote">
        Cet écran est en lecture seule et ne modifie aucune donnée métier. Les modules sans enregistrement affichent
        zéro.
      </p>
      <Tableau classe="analyseTableau" colonnes={['Module', 'Domaine', 'Enregistrements', 'État']}>
        <tbody>
          {figures.lignes.map((ligne) => (
            <tr key={ligne.cle}>
              <td>{ligne.titre}</td>
              <td>{ligne.categorie}</td>
              <td>{formatNombre(ligne.lignes.length)}</td>
              <td className={ligne.erreur ? 'analyseRouge' : undefined}>
                {ligne.erreur ? 'Format à vérifier' : ligne.lignes.length > 0 ? 'Données disponibles' : 'Aucune donnée'}
              </td>
            </tr>
          ))}
        </tbody>
      </Tableau>
      {figures.enErreur.length > 0 && (
        <p role="alert" className="analyseLigneEtat analyseErreur">
          Attention : {figures.enErreur.join(', ')} — format de stockage non reconnu. Ces sources sont exclues des
          calculs.
        </p>
      )}
    </section>
  );
}
