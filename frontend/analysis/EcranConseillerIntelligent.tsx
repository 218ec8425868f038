import { useMemo, useState } from 'react';
import { lireControlesQualite, lireLivraisons, lireLotsTransformation } from '../data/lecteurs';
import { formatNombre } from '../data/nombres';
import { calculerConseils, couleursPriorite, priorites, type Priorite } from './conseiller.rules';
import { lireSource } from './sources';
import { Chiffre } from '../kit/Chiffre';
import { Liste } from '../kit/Liste';

const SOURCES = [
  { titre: 'Qualité', lire: lireControlesQualite },
  { titre: 'Logistique', lire: lireLivraisons },
  { titre: 'Transformation', lire: lireLotsTransformation },
] as const;

const lireSources = () => SOURCES.map((source) => ({ titre: source.titre, ...lireSource(source.lire) }));

type Filtre = 'Toutes' | Priorite;
const FILTRES: readonly Filtre[] = ['Toutes', ...priorites];

export function EcranConseillerIntelligent() {
  const [sources, setSources] = useState(lireSources);
  const [filtre, setFiltre] = useState<Filtre>('Toutes');
  const conseils = useMemo(() => calculerConseils(sources[0].lignes, sources[1].lignes, sources[2].lignes), [sources]);
  const affiches = conseils.filter((conseil) => filtre === 'Toutes' || conseil.priorite === filtre);
  const enErreur = sources.filter((source) => source.erreur).map((source) => source.titre);
  const total = sources.reduce((somme, source) => somme + source.lignes.length, 0);

  return (
    <div className="analysePage conseillerPage">
      <header className="analyseHeader analyseHeaderAction">
        <div>
          <span className="eyebrow">AIDE À LA DÉCISION AGRICOLE</span>
          <h1>Conseiller Intelligent</h1>
          <p>Recommandations explicables calculées sur cet appareil, à partir de vos données TIVORO.</p>
          <span className="badge">100 % hors ligne · Lecture seule</span>
        </div>
        <button type="button" onClick={() => setSources(lireSources())}>
          ↻ Actualiser les conseils
        </button>
      </header>

      <div className="compactStats">
        {priorites.map((priorite) => (
          <Chiffre
            key={priorite}
            label={priorite}
            couleur={couleursPriorite[priorite].texte}
            valeur={formatNombre(conseils.filter((c) => c.priorite === priorite).length)}
            note="recommandation(s)"
          />
        ))}
        <Chiffre label="Enregistrements analysés" valeur={formatNombre(total)} note="3 modules opérationnels" />
      </div>

      {enErreur.length > 0 && (
        <p role="alert" className="formWarning">
          Format de stockage non reconnu : {enErreur.join(', ')}. Ces données sont exclues des conseils. Aucun
          enregistrement n'a été modifié.
        </p>
      )}

      <section className="panel">
        <div className="panelTitle">
          <div>
            <h2>Recommandations et priorités</h2>
            <p className="analyseNote">Chaque conseil indique le constat et l'action proposée.</p>
          </div>
          <label>
            Priorité :{' '}
            <Liste
              valeur={filtre}
              valeurs={FILTRES}
              changer={(valeur) => setFiltre(valeur as Filtre) /* the options are the filters */}
            />
          </label>
        </div>
        {affiches.length === 0 ? (
          <p>Aucun conseil pour ce niveau de priorité.</p>
        ) : (
          <div className="conseils">
            {affiches.map((conseil) => {
              const couleurs = couleursPriorite[conseil.priorite];
              return (
                <article
                  key={conseil.id}
                  data-conseil={conseil.id}
                  style={{ background: couleurs.fond, borderColor: couleurs.bordure, color: couleurs.texte }}
                >
                  <small>
                    {conseil.priorite.toUpperCase()} · {conseil.domaine}
                  </small>
                  <h3>{conseil.titre}</h3>
                  <p>
                    <strong>Constat :</strong> {conseil.explication}
                  </p>
                  <p>
                    <strong>Conseil :</strong> {conseil.recommandation}
                  </p>
                </article>
              );
            })}
          </div>
        )}
      </section>

      <section className="panel">
        <h2>Sources consultées</h2>
        <div className="analyseBadges">
          {sources.map((source) => (
            <span className="badge" key={source.titre}>
              {source.titre} : <strong>{source.lignes.length}</strong>{' '}
              {source.erreur ? '· format à vérifier' : 'enregistrement(s)'}
            </span>
          ))}
        </div>
      </section>

      <p className="analysePied">
        Moteur de règles local, sans IA générative ni appel réseau. Les conseils sont indicatifs et ne remplacent pas un
        diagnostic agronomique, un contrôle qualité ou une décision professionnelle.
      </p>
    </div>
  );
}
