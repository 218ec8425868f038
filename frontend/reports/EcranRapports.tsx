import { Chiffre } from '../kit/Chiffre';
import { EnTeteModule } from '../kit/EnTeteModule';
import type { Racine } from '../kit/racine';
import { formatNombre } from '../data/nombres';
import { alerterEchecCsv, alerterEchecPdf } from './alertes';
import { exporterRapportCsv } from './csv';
import { rapportsDisponibles, type RapportDisponible } from './rapports.rules';

type Props = Pick<
  Racine,
  | 'producteurs'
  | 'exploitations'
  | 'recoltes'
  | 'articlesStock'
  | 'operationsFinancieres'
  | 'structure'
  | 'indicateurs'
  | 'nomProducteur'
  | 'nomExploitation'
>;

/**
 * Exports a report as PDF. The PDF writer and its library are loaded at the first PDF export, so
 * they cost the start of the application nothing. Not awaited: the export ends in its alert.
 */
function exporterPdf(rapport: RapportDisponible): void {
  import('./pdf')
    .then(({ exporterRapportPdf }) => {
      const { titre, sousTitre, entetes, lignes, resume } = rapport.pdf();
      return exporterRapportPdf(titre, sousTitre, entetes, lignes, resume);
    })
    .catch(alerterEchecPdf);
}

function exporterCsv(rapport: RapportDisponible): void {
  try {
    const { nomFichier, entetes, lignes } = rapport.csv();
    exporterRapportCsv(nomFichier, entetes, lignes);
  } catch (erreur) {
    alerterEchecCsv(erreur);
  }
}

/**
 * The reports screen, drawn by the root view from its lists and indicators; it changes nothing.
 * The reports are defined again at every render, so an export uses the lists as they are at the
 * click; buttons stay active while an export runs.
 */
export function EcranRapports(props: Props) {
  const rapports = rapportsDisponibles(props);
  const [general] = rapports;
  return (
    <section className="reportsPage">
      <EnTeteModule
        eyebrow="RAPPORTS"
        titre="Rapports & exports"
        phrase="Générez des documents simples à imprimer ou enregistrer en PDF."
        ajout="Exporter le rapport général"
        ajouter={() => exporterPdf(general)}
        plus={false}
      />
      <div className="stats compactStats">
        <Chiffre label="Producteurs" valeur={props.producteurs.length} note="fiches disponibles" />
        <Chiffre label="Récoltes" valeur={props.recoltes.length} note="enregistrements" />
        <Chiffre label="Stocks" valeur={props.articlesStock.length} note="lignes disponibles" />
        <Chiffre label="Solde" valeur={formatNombre(props.indicateurs.soldeTresorerie)} note="FCFA" />
      </div>
      <div className="reportGrid">
        {rapports.map((rapport) => (
          <article className="reportCard" key={rapport.titre} aria-label={rapport.titre}>
            <span className="reportIcon" aria-hidden="true">
              {rapport.icone}
            </span>
            <div>
              <h3>{rapport.titre}</h3>
              <p>{rapport.description}</p>
            </div>
            <div className="reportActions">
              <button type="button" onClick={() => exporterPdf(rapport)}>
                PDF
              </button>
              <button type="button" className="secondary" onClick={() => exporterCsv(rapport)}>
                CSV
              </button>
            </div>
          </article>
        ))}
      </div>
      <p className="reportHint">
        PDF : ouvre un rapport imprimable dans le navigateur (Cmd + P sur Mac). CSV : enregistre une copie dans
        Téléchargements, sans modifier les registres.
      </p>
    </section>
  );
}
