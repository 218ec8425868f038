import { useMemo, useState } from 'react';
import { lireArticlesStock, lireLotsTransformation, lireRecoltes } from '../data/lecteurs';
import {
  enAlerte,
  formatPrevision,
  regrouperParNomEtUnite,
  regrouperTransformations,
  scenarios,
  scenariosTransformation,
  type Hypotheses,
  type Scenarios,
} from './previsions.rules';
import { lireSource } from './sources';
import { Chiffre } from '../kit/Chiffre';
import { Tableau } from '../kit/TableauRegistre';

const ONGLETS = [
  { id: 'recoltes', libelle: '🌾 Récoltes', source: 'Récoltes' },
  { id: 'stocks', libelle: '📦 Stocks', source: 'Stocks' },
  { id: 'transformation', libelle: '🏭 Transformation', source: 'Transformations' },
] as const;
type Onglet = (typeof ONGLETS)[number]['id'];

// Read and grouped once per reading (mount or refresh); a slider or a tab only recomputes the
// scenario cells from these groups.
function lireEtRegrouper() {
  const recoltes = lireSource(lireRecoltes);
  const stocks = lireSource(lireArticlesStock);
  const transformation = lireSource(lireLotsTransformation);
  return {
    sources: { recoltes, stocks, transformation },
    recoltes: regrouperParNomEtUnite(recoltes.lignes, 'culture', false),
    stocks: regrouperParNomEtUnite(stocks.lignes, 'produit', true),
    transformation: regrouperTransformations(transformation.lignes),
  };
}

const TITRES: Record<Onglet, { titre: string; ligne: string }> = {
  recoltes: {
    titre: 'Simulation des récoltes',
    ligne: 'Quantités regroupées par culture et unité, sans conversion implicite.',
  },
  stocks: {
    titre: 'Simulation des stocks',
    ligne: "Seuils cumulés par produit et unité. L'alerte compare chaque scénario au seuil correspondant.",
  },
  transformation: {
    titre: 'Simulation de transformation',
    ligne: 'Rendement historique = somme des sorties / somme des entrées pour chaque produit et unité.',
  },
};

export function EcranPrevisions() {
  const [donnees, setDonnees] = useState(lireEtRegrouper);
  const [baisse, setBaisse] = useState(20);
  const [hausse, setHausse] = useState(20);
  const [onglet, setOnglet] = useState<Onglet>('recoltes');
  const hypotheses = useMemo<Hypotheses>(() => ({ baisse, hausse }), [baisse, hausse]);

  const illisibles = ONGLETS.filter((o) => donnees.sources[o.id].erreur).map((o) => o.id);
  const colonnes =
    onglet === 'transformation'
      ? ['Produit', 'Unité', 'Rendement', 'Pessimiste', 'Central', 'Optimiste']
      : [onglet === 'recoltes' ? 'Culture' : 'Produit', 'Unité', 'Référence', 'Pessimiste', 'Central', 'Optimiste'];
  const vide = donnees[onglet].length === 0;

  return (
    <div className="analysePage previsionsPage">
      <header className="analyseHeader analyseHeaderAction">
        <div>
          <h1>📈 Prévisions et simulations agricoles</h1>
          <p>Scénarios indicatifs, calculés localement à partir des données enregistrées.</p>
        </div>
        <button type="button" onClick={() => setDonnees(lireEtRegrouper())}>
          ↻ Actualiser les données
        </button>
      </header>

      <div className="formWarning">
        <strong>🔒 Simulation uniquement — aucune modification des données réelles</strong>
        <p>
          Aucune écriture dans le stockage local. Les scénarios ne sont ni des prévisions météorologiques ni des
          engagements de production. Les unités ne sont jamais mélangées et les récoltes déjà entrées en stock ne sont
          pas additionnées aux stocks.
        </p>
      </div>

      {illisibles.length > 0 && (
        <p role="alert" className="analyseLigneEtat analyseErreur">
          Données illisibles pour : {illisibles.join(', ')}. Ces sources sont ignorées.
        </p>
      )}

      <div className="stats">
        {ONGLETS.map((o) => (
          <Chiffre key={o.id} label={`${o.source} enregistrés`} valeur={donnees.sources[o.id].lignes.length} />
        ))}
      </div>

      <section className="panel">
        <h2>Hypothèses des scénarios</h2>
        <div className="previsionsCurseurs">
          <Curseur
            nom="Baisse pessimiste"
            libelle="🔻 Pessimiste : baisse de "
            max={80}
            valeur={baisse}
            changer={setBaisse}
          />
          <Curseur
            nom="Hausse optimiste"
            libelle="🔺 Optimiste : hausse de "
            max={100}
            valeur={hausse}
            changer={setHausse}
          />
        </div>
        <p className="analyseNote">
          Central = données observées (0 %). Les variations s'appliquent aux quantités, pas aux prix. Pour la
          transformation, le rendement historique reste constant et seule la quantité d'entrée varie.
        </p>
      </section>

      <div className="analyseOnglets">
        {ONGLETS.map((o) => (
          <button
            type="button"
            key={o.id}
            className={o.id === onglet ? 'actif' : 'secondary'}
            aria-pressed={o.id === onglet}
            onClick={() => setOnglet(o.id)}
          >
            {o.libelle}
          </button>
        ))}
      </div>

      <section className="panel">
        <h2>{TITRES[onglet].titre}</h2>
        <p className="analyseNote">{TITRES[onglet].ligne}</p>
        <Tableau classe="analyseTableau previsionsTableau" colonnes={colonnes}>
          <tbody>
            {onglet === 'transformation'
              ? donnees.transformation.map((groupe) => (
                  <tr key={`${groupe.nom}\u0000${groupe.unite}`}>
                    <td>
                      <strong>{groupe.nom}</strong>
                      <br />
                      <small>
                        Entrée : {formatPrevision(groupe.entree)} {groupe.unite}
                      </small>
                    </td>
                    <td>{groupe.unite}</td>
                    <td>{formatPrevision((groupe.sortie / groupe.entree) * 100)} %</td>
                    <CellulesScenarios valeurs={scenariosTransformation(groupe, hypotheses)} />
                  </tr>
                ))
              : donnees[onglet].map((groupe) => (
                  <tr key={`${groupe.nom}\u0000${groupe.unite}`}>
                    <td>
                      <strong>{groupe.nom}</strong>
                      {onglet === 'stocks' && groupe.seuil > 0 && (
                        <>
                          <br />
                          <small>
                            Seuil : {formatPrevision(groupe.seuil)} {groupe.unite}
                          </small>
                        </>
                      )}
                    </td>
                    <td>{groupe.unite}</td>
                    <td>{formatPrevision(groupe.quantite)}</td>
                    <CellulesScenarios
                      valeurs={scenarios(groupe.quantite, hypotheses)}
                      seuil={onglet === 'stocks' ? groupe.seuil : 0}
                    />
                  </tr>
                ))}
          </tbody>
        </Tableau>
        {vide && (
          <p>
            Aucune donnée exploitable pour cette simulation. Vérifiez les quantités et leurs unités dans le module
            d'origine.
          </p>
        )}
        <p className="analyseNote">
          Valeurs indicatives arrondies à deux décimales. Aucune transaction, entrée de stock ou modification de récolte
          n'est créée.
        </p>
      </section>
    </div>
  );
}

interface PropsCurseur {
  nom: string;
  libelle: string;
  max: number;
  valeur: number;
  changer: (valeur: number) => void;
}

/** A whole percentage from 0 to `max` in steps of 5, its value shown in bold after its label. */
function Curseur({ nom, libelle, max, valeur, changer }: PropsCurseur) {
  return (
    <label>
      <span>
        {libelle}
        <strong>{valeur} %</strong>
      </span>
      <input
        type="range"
        aria-label={nom}
        min={0}
        max={max}
        step={5}
        value={valeur}
        onChange={(event) => changer(Number(event.target.value))}
      />
    </label>
  );
}

function CellulesScenarios({ valeurs, seuil = 0 }: { valeurs: Scenarios; seuil?: number }) {
  return (
    <>
      {[valeurs.pessimiste, valeurs.central, valeurs.optimiste].map((valeur, index) =>
        enAlerte(valeur, seuil) ? (
          <td key={index} className="previsionsAlerte">
            {formatPrevision(valeur)} <span title="Stock au seuil d'alerte ou en dessous">⚠️</span>
          </td>
        ) : (
          <td key={index}>{formatPrevision(valeur)}</td>
        ),
      )}
    </>
  );
}
