// The users register: an administrative list of accounts, functions and roles, its counters,
// search and status filter, and the user form.
import type { CSSProperties } from 'react';
import { texte } from '../data/champs';
import { Liste } from '../kit/Liste';
import { FicheUtilisateur } from './FicheUtilisateur';
import { useEcranUtilisateurs } from './useEcranUtilisateurs';

const styleEntete: CSSProperties = {
  background: 'linear-gradient(110deg, #075c39, #148252)',
  color: '#fff',
  borderRadius: 20,
  padding: '28px 30px',
};
const styleAvis: CSSProperties = {
  background: '#fff7e8',
  border: '1px solid #efd5a3',
  color: '#79531b',
  borderRadius: 14,
  padding: '14px 18px',
};
const styleChiffre: CSSProperties = { fontSize: 28, fontWeight: 800, color: '#0d4b2b' };
const styleBoutonPrincipal: CSSProperties = {
  border: 0,
  borderRadius: 12,
  background: '#087445',
  color: '#fff',
  padding: '11px 16px',
  fontWeight: 750,
};
const styleLigneTitre: CSSProperties = {
  display: 'flex',
  justifyContent: 'space-between',
  alignItems: 'center',
  gap: 14,
  flexWrap: 'wrap',
};

export function EcranUtilisateurs() {
  const ecran = useEcranUtilisateurs();
  const { affiches, compteurs, edition, statut } = ecran;

  return (
    <div style={{ display: 'grid', gap: 20, paddingBottom: 35 }}>
      <header style={styleEntete}>
        <span style={{ fontSize: 11, fontWeight: 800, letterSpacing: 2, opacity: 0.85 }}>
          ADMINISTRATION · TIVORO QUOREL
        </span>
        <h1 style={{ margin: '6px 0' }}>Utilisateurs et permissions</h1>
        <p style={{ margin: 0, opacity: 0.88 }}>Gestion administrative des comptes, des fonctions et des rôles.</p>
      </header>

      <div style={styleAvis}>
        <strong>Registre administratif local.</strong> Les rôles enregistrés ici ne contrôlent pas encore la connexion
        ni l'accès aux modules. Aucun mot de passe n'est collecté.
      </div>

      {statut && (
        <div role="alert" style={{ color: '#a42a2a', fontWeight: 700 }}>
          {statut}
        </div>
      )}

      <div className="stats">
        {[
          { icone: '👥', nombre: compteurs.total, label: 'Utilisateurs enregistrés' },
          { icone: '✅', nombre: compteurs.actifs, label: 'Comptes actifs' },
          { icone: '🛡️', nombre: compteurs.administrateurs, label: 'Profils administrateurs' },
        ].map((carte) => (
          <article className="panel" key={carte.label}>
            <span aria-hidden="true">{carte.icone}</span>
            <div style={styleChiffre}>{carte.nombre}</div>
            <span>{carte.label}</span>
          </article>
        ))}
      </div>

      <section className="panel">
        <div style={styleLigneTitre}>
          <div>
            <h2 style={{ margin: 0 }}>Registre des utilisateurs</h2>
            <span>{affiches.length} résultat(s)</span>
          </div>
          <button type="button" style={styleBoutonPrincipal} onClick={() => ecran.ouvrir()}>
            + Nouvel utilisateur
          </button>
        </div>
        <div className="filtersBar" style={{ gridTemplateColumns: 'minmax(260px, 1fr) 180px', margin: '14px 0' }}>
          <input
            type="search"
            aria-label="Rechercher un utilisateur"
            placeholder="Rechercher un nom, un identifiant, une structure..."
            value={edition.recherche}
            onChange={(event) => edition.chercher(event.target.value)}
          />
          <Liste
            aria-label="Filtrer par statut"
            valeur={edition.filtre}
            valeurs={['Tous', 'Actif', 'Suspendu']}
            changer={edition.filtrer}
          />
        </div>
        <div className="tableWrap" style={{ overflowX: 'auto' }}>
          <table>
            <thead>
              <tr>
                <th>Utilisateur</th>
                <th>Identifiant</th>
                <th>Fonction / structure</th>
                <th>Rôle</th>
                <th>Statut</th>
                <th>Actions</th>
              </tr>
            </thead>
            <tbody>
              {affiches.map((u, rang) => (
                // Stored users may share an id: the row's place keys it.
                <tr key={rang}>
                  <td>
                    <strong>
                      {texte(u.prenom)} {texte(u.nom)}
                    </strong>
                  </td>
                  <td>{texte(u.identifiant)}</td>
                  <td>
                    {texte(u.fonction) || '—'}
                    <br />
                    <span style={{ color: '#6c786f' }}>{texte(u.structure) || '—'}</span>
                  </td>
                  <td>{texte(u.role)}</td>
                  <td>
                    <strong style={{ color: u.statut === 'Actif' ? '#087445' : '#a66a18' }}>{texte(u.statut)}</strong>
                  </td>
                  <td>
                    <div className="rowActions">
                      <button type="button" onClick={() => ecran.ouvrir(u)}>
                        Modifier
                      </button>
                      <button type="button" onClick={() => ecran.basculer(u)}>
                        {u.statut === 'Actif' ? 'Suspendre' : 'Réactiver'}
                      </button>
                    </div>
                  </td>
                </tr>
              ))}
              {affiches.length === 0 && (
                <tr>
                  <td colSpan={6} style={{ textAlign: 'center', color: '#6c786f' }}>
                    Aucun utilisateur à afficher. Utilisez « Nouvel utilisateur » pour créer la première fiche.
                  </td>
                </tr>
              )}
            </tbody>
          </table>
        </div>
      </section>

      {edition.dialogueOuvert && (
        <FicheUtilisateur edition={edition} erreur={ecran.erreurFormulaire} enregistrer={ecran.enregistrer} />
      )}
    </div>
  );
}
