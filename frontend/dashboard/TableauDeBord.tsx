import { detailFemmes, formatEvolution } from '../data/indicateurs';
import { formatNombre } from '../data/nombres';
import { fcfa } from '../data/affichage';
import type { Indicateurs } from '../data/indicateurs';
import type { Producteur } from '../data/types';

interface Props {
  producteurs: readonly Producteur[];
  nombreExploitations: number;
  indicateurs: Indicateurs;
  setModuleActif(id: string): void;
  ouvrirNouvelleExploitation(): void;
  ouvrirNouveauProducteur(): void;
  ouvrirModificationProducteur(producteur: Producteur): void;
  ouvrirStructure(): void;
}

function Carte({ label, valeur, detail }: { label: string; valeur: string; detail: string }) {
  return (
    <article>
      <span>{label}</span>
      <strong>{valeur}</strong>
      <small>{detail}</small>
    </article>
  );
}

function lieu(producteur: Producteur): string {
  return producteur.commune || producteur.region || 'Localisation non renseignée';
}

function initiale(texte: unknown): string {
  return typeof texte === 'string' ? ([...texte][0] ?? '') : '';
}

/** The dashboard: keeps no state; every figure comes from the root view's indicators. */
export function TableauDeBord(props: Props) {
  return (
    <>
      <Accueil {...props} />
      <Indicateurs {...props} />
      <ActiviteRecente {...props} />
    </>
  );
}

function Accueil(props: Props) {
  return (
    <section className="hero">
      <div>
        <span className="badge">✓ TIVORO Quorel v2.1 · Impact</span>
        <h2>Pilotez l’impact de votre structure</h2>
        <p>
          Les indicateurs ci-dessous sont calculés automatiquement à partir des données déjà enregistrées dans TIVORO.
        </p>
        <div className="heroActions">
          <button
            type="button"
            onClick={() => {
              props.setModuleActif('exploitations');
              props.ouvrirNouvelleExploitation();
            }}
          >
            Enregistrer une exploitation
          </button>
          <button type="button" className="secondary" onClick={props.ouvrirStructure}>
            Configurer la structure
          </button>
        </div>
      </div>
      <div className="logoCard">
        <img src="/logo-tivoro.png" alt="TIVORO Zemal" />
      </div>
    </section>
  );
}

function Indicateurs({ producteurs, indicateurs: i, nombreExploitations }: Props) {
  return (
    <>
      <section className="impactSection">
        <div className="sectionHeading">
          <div>
            <span className="eyebrow">IMPACT</span>
            <h2>Indicateurs essentiels</h2>
          </div>
        </div>
        <div className="stats impactStats" aria-label="Indicateurs d’impact">
          <Carte label="Producteurs" valeur={formatNombre(producteurs.length)} detail="personnes enregistrées" />
          <Carte
            label="Femmes"
            valeur={formatNombre(i.nombreFemmes)}
            detail={detailFemmes(i.nombreFemmes, producteurs.length)}
          />
          <Carte label="Jeunes" valeur={formatNombre(i.nombreJeunes)} detail="catégorie renseignée dans Producteurs" />
          <Carte
            label="Surface agricole suivie"
            valeur={`${formatNombre(i.superficieTotale)} ha`}
            detail={`${nombreExploitations} exploitation(s)`}
          />
          <Carte
            label="Quantité récoltée"
            valeur={formatNombre(i.quantiteRecoltee)}
            detail="toutes unités confondues"
          />
          <Carte label="Valeur estimée" valeur={fcfa(i.valeurEstimee)} detail="quantité × prix unitaire" />
        </div>
      </section>

      <section className="impactSection">
        <div className="sectionHeading">
          <div>
            <span className="eyebrow">GESTION</span>
            <h2>Impact économique</h2>
          </div>
        </div>
        <div className="stats" aria-label="Indicateurs économiques">
          <Carte label="Recettes" valeur={fcfa(i.totalRecettes)} detail="opérations enregistrées" />
          <Carte label="Dépenses" valeur={fcfa(i.totalDepenses)} detail="charges enregistrées" />
          <Carte label="Solde" valeur={fcfa(i.soldeTresorerie)} detail="recettes − dépenses" />
          <Carte label="Stocks" valeur={String(i.nombreProduits)} detail={`${i.alertesStock} alerte(s) de seuil`} />
        </div>
      </section>

      <section className="impactSection">
        <div className="sectionHeading">
          <div>
            <span className="eyebrow">PRODUCTION</span>
            <h2>Comparaison des campagnes</h2>
          </div>
        </div>
        <div className="stats" aria-label="Comparaison des campagnes">
          <Carte
            label={`Campagne ${i.anneeCampagne}`}
            valeur={formatNombre(i.quantiteCampagne)}
            detail="quantité récoltée"
          />
          <Carte
            label={`Campagne ${i.anneePrecedente}`}
            valeur={formatNombre(i.quantiteCampagnePrecedente)}
            detail="quantité récoltée"
          />
          <Carte
            label="Évolution production"
            valeur={formatEvolution(i.evolutionProduction)}
            detail={i.evolutionProduction === null ? 'Ajoutez des données sur deux campagnes' : 'comparaison annuelle'}
          />
          <Carte label="Cultures récoltées" valeur={String(i.nombreCultures)} detail="productions différentes" />
        </div>
      </section>
    </>
  );
}

function ActiviteRecente(props: Props) {
  const { producteurs } = props;
  return (
    <section className="contentGrid">
      <div className="panel modulePanel">
        <div className="panelTitle">
          <h2>Activité récente</h2>
          <span>Producteurs</span>
        </div>
        {producteurs.length === 0 ? (
          <div className="placeholder">
            <span className="largeIcon">{'\u{1F468}\u{1F3FE}\u200D\u{1F33E}'}</span>
            <strong>Aucun producteur enregistré</strong>
            <span>Commencez par créer la première fiche.</span>
            <button type="button" onClick={props.ouvrirNouveauProducteur}>
              Ajouter un producteur
            </button>
          </div>
        ) : (
          <div className="recentList">
            {producteurs.slice(0, 4).map((producteur, index) => (
              <button
                type="button"
                key={producteur.id ?? index}
                onClick={() => {
                  props.setModuleActif('producteurs');
                  props.ouvrirModificationProducteur(producteur);
                }}
              >
                <span className="avatar">
                  {initiale(producteur.prenom)}
                  {initiale(producteur.nom)}
                </span>
                <span>
                  <strong>
                    {producteur.prenom} {producteur.nom}
                  </strong>
                  <small>
                    {producteur.code} · {lieu(producteur)}
                  </small>
                </span>
                <span className={producteur.statut === 'Actif' ? 'status activeStatus' : 'status'}>
                  {producteur.statut}
                </span>
              </button>
            ))}
          </div>
        )}
      </div>
    </section>
  );
}
