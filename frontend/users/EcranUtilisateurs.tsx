import { useEffect, useMemo, useState, type CSSProperties, type FormEvent } from 'react';
import {
  ajouterUtilisateur,
  basculerStatut,
  compterUtilisateurs,
  filtrerUtilisateurs,
  formulaireDe,
  modifierUtilisateur,
  refusUtilisateur,
  rolesUtilisateur,
  utilisateurVide,
  type FiltreStatut,
  type FormulaireUtilisateur,
} from './utilisateurs.rules';
import type { Utilisateur } from '../data/types';
import { ecrireUtilisateurs, lireUtilisateurs } from './utilisateurs.store';
import { texte } from '../data/champs';
import { Formulaire } from '../kit/Formulaire';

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

const REFUS_ILLISIBLE =
  'Registre des utilisateurs illisible : enregistrement refusé pour protéger les données enregistrées.';

const champsTexte: { label: string; champ: keyof FormulaireUtilisateur }[] = [
  { label: 'Nom *', champ: 'nom' },
  { label: 'Prénom *', champ: 'prenom' },
  { label: 'Identifiant *', champ: 'identifiant' },
  { label: 'Fonction', champ: 'fonction' },
  { label: 'Structure', champ: 'structure' },
];

export function EcranUtilisateurs() {
  // Read once per opening: the register is the screen's own, no other screen changes it meanwhile.
  const [lecture] = useState(lireUtilisateurs);
  const [utilisateurs, setUtilisateurs] = useState<Utilisateur[]>(() => (lecture.ok ? lecture.value : []));
  const [recherche, setRecherche] = useState('');
  const [filtre, setFiltre] = useState<FiltreStatut>('Tous');
  const [formulaire, setFormulaire] = useState<FormulaireUtilisateur>({ ...utilisateurVide });
  const [idEdite, setIdEdite] = useState<string | null>(null);
  const [formulaireVisible, setFormulaireVisible] = useState(false);
  const [erreurFormulaire, setErreurFormulaire] = useState('');
  const [statut, setStatut] = useState(lecture.ok ? '' : lecture.error);

  function ecrire(liste: Utilisateur[]) {
    const ecrit = ecrireUtilisateurs(liste);
    setStatut(ecrit.ok ? '' : ecrit.error);
  }

  useEffect(() => {
    // An unreadable register is never written over, not even with what it was read as.
    if (lecture.ok) ecrire(lecture.value);
  }, [lecture]);

  // The list changes first; a refused write leaves the change on screen with the status line.
  function changerListe(liste: Utilisateur[]) {
    setUtilisateurs(liste);
    ecrire(liste);
  }

  const affiches = useMemo(
    () => filtrerUtilisateurs(utilisateurs, recherche, filtre),
    [utilisateurs, recherche, filtre],
  );
  const compteurs = compterUtilisateurs(utilisateurs);

  function ouvrirFormulaireUtilisateur(utilisateur?: Utilisateur) {
    setErreurFormulaire('');
    setIdEdite(utilisateur ? utilisateur.id : null);
    setFormulaire(utilisateur ? formulaireDe(utilisateur) : { ...utilisateurVide });
    setFormulaireVisible(true);
  }

  function enregistrerUtilisateur(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (!lecture.ok) return setErreurFormulaire(REFUS_ILLISIBLE);
    const refus = refusUtilisateur(formulaire, utilisateurs, idEdite);
    if (refus) return setErreurFormulaire(refus);
    changerListe(
      idEdite === null
        ? ajouterUtilisateur(utilisateurs, formulaire, crypto.randomUUID(), new Date())
        : modifierUtilisateur(utilisateurs, idEdite, formulaire),
    );
    setFormulaireVisible(false);
  }

  function basculerStatutUtilisateur(utilisateur: Utilisateur) {
    changerListe(basculerStatut(utilisateurs, utilisateur.id));
  }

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
          <button type="button" style={styleBoutonPrincipal} onClick={() => ouvrirFormulaireUtilisateur()}>
            + Nouvel utilisateur
          </button>
        </div>
        <div className="filtersBar" style={{ gridTemplateColumns: 'minmax(260px, 1fr) 180px', margin: '14px 0' }}>
          <input
            type="search"
            aria-label="Rechercher un utilisateur"
            placeholder="Rechercher un nom, un identifiant, une structure..."
            value={recherche}
            onChange={(event) => setRecherche(event.target.value)}
          />
          <select
            aria-label="Filtrer par statut"
            value={filtre}
            // The options are exactly the three values of FiltreStatut.
            onChange={(event) => setFiltre(event.target.value as FiltreStatut)}
          >
            <option>Tous</option>
            <option>Actif</option>
            <option>Suspendu</option>
          </select>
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
                <tr key={typeof u.id === 'string' ? u.id : `#${rang}`}>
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
                      <button type="button" onClick={() => ouvrirFormulaireUtilisateur(u)}>
                        Modifier
                      </button>
                      <button type="button" onClick={() => basculerStatutUtilisateur(u)}>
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

      {formulaireVisible && (
        <section className="panel">
          <h2 style={{ marginTop: 0 }}>{idEdite === null ? 'Créer un utilisateur' : "Modifier l'utilisateur"}</h2>
          <Formulaire className="formGrid producerForm" onSubmit={enregistrerUtilisateur}>
            {champsTexte.map(({ label, champ }) => (
              <label key={champ}>
                {label}
                <input
                  value={formulaire[champ]}
                  onChange={(event) => setFormulaire({ ...formulaire, [champ]: event.target.value })}
                />
              </label>
            ))}
            <label>
              Rôle administratif
              <select
                value={formulaire.role}
                onChange={(event) => setFormulaire({ ...formulaire, role: event.target.value })}
              >
                {rolesUtilisateur.map((role) => (
                  <option key={role}>{role}</option>
                ))}
              </select>
            </label>
            {erreurFormulaire && (
              <p className="full" role="alert" style={{ color: '#b02c2c', margin: 0 }}>
                {erreurFormulaire}
              </p>
            )}
            <div className="modalActions full">
              <button type="submit">Enregistrer</button>
              <button type="button" className="secondary" onClick={() => setFormulaireVisible(false)}>
                Annuler
              </button>
            </div>
          </Formulaire>
        </section>
      )}
    </div>
  );
}
