import type { CSSProperties, ReactNode } from 'react';
import type { Structure } from '../data/types';

export const styleCarteParametres: CSSProperties = {
  background: '#fff',
  border: '1px solid #dce8df',
  borderRadius: 18,
  padding: 24,
  boxShadow: '0 6px 24px rgba(12,62,37,.04)',
};
export const styleTitreParametres: CSSProperties = {
  margin: '0 0 14px',
  fontSize: 18,
  color: '#173f2b',
};

const styleSurtitre: CSSProperties = {
  display: 'block',
  fontSize: 12,
  color: '#54816a',
  fontWeight: 800,
  marginBottom: 6,
};
const styleTuile: CSSProperties = {
  background: '#f4f8f5',
  borderRadius: 12,
  padding: '12px 14px',
  display: 'grid',
  gap: 4,
};

const tuilesStructure: { label: string; champ: keyof Structure }[] = [
  { label: 'Nom de la structure', champ: 'nom' },
  { label: 'Type de structure', champ: 'type' },
  { label: 'Région', champ: 'region' },
  { label: 'Commune', champ: 'commune' },
  { label: 'Responsable principal', champ: 'responsable' },
];

function Tuile({ label, valeur }: { label: string; valeur: unknown }) {
  return (
    <div style={styleTuile}>
      <small>{label}</small>
      <strong>{typeof valeur === 'string' && valeur !== '' ? valeur : 'Non renseigné'}</strong>
    </div>
  );
}

interface Props {
  structure: Structure;
  onEditStructure: () => void;
  /** The backup panel of the card "03 · PROTECTION". */
  protection: ReactNode;
  /** The update panel, at the end of the card "04 · APPLICATION". */
  miseAJour: ReactNode;
}

export function EcranParametres({ structure, onEditStructure, protection, miseAJour }: Props) {
  return (
    <div style={{ display: 'grid', gap: 20, paddingBottom: 36 }}>
      <header
        style={{
          background: 'linear-gradient(110deg, #075c39, #148252)',
          borderRadius: 20,
          padding: '28px 30px',
          color: '#fff',
        }}
      >
        <span style={{ fontSize: 11, fontWeight: 800, letterSpacing: 2, opacity: 0.85 }}>
          CONFIGURATION · TIVORO QUOREL
        </span>
        <h1 style={{ fontSize: 29, margin: '6px 0' }}>Paramètres</h1>
        <p style={{ margin: 0, opacity: 0.88 }}>
          Administration de la structure, préférences et configuration de la plateforme.
        </p>
      </header>

      <section style={styleCarteParametres}>
        <div
          style={{
            display: 'flex',
            justifyContent: 'space-between',
            alignItems: 'flex-start',
            gap: 14,
            flexWrap: 'wrap',
          }}
        >
          <div>
            <span style={styleSurtitre}>01 · ORGANISATION</span>
            <h2 style={styleTitreParametres}>🏢 Informations de la structure</h2>
          </div>
          <button
            type="button"
            style={{
              background: '#087445',
              color: '#fff',
              fontWeight: 700,
              border: 0,
              borderRadius: 10,
              padding: '10px 16px',
            }}
            onClick={onEditStructure}
          >
            Modifier ma structure
          </button>
        </div>
        <div
          style={{
            display: 'grid',
            gridTemplateColumns: 'repeat(auto-fit, minmax(190px, 1fr))',
            gap: 12,
          }}
        >
          {tuilesStructure.map(({ label, champ }) => (
            <Tuile key={champ} label={label} valeur={structure[champ]} />
          ))}
        </div>
      </section>

      <section style={styleCarteParametres}>
        <span style={styleSurtitre}>02 · PRÉFÉRENCES</span>
        <h2 style={styleTitreParametres}>🌍 Préférences générales</h2>
        <p>Langue, devise, unités de mesure, campagne agricole et formats régionaux.</p>
        <div style={{ background: '#f1f3f2', color: '#5b6660', borderRadius: 12, padding: 14 }}>
          Configuration prévue pour une prochaine étape. Aucun réglage existant n'est modifié.
        </div>
      </section>

      <section style={styleCarteParametres}>
        <span style={styleSurtitre}>03 · PROTECTION</span>
        {protection}
      </section>

      <section style={styleCarteParametres}>
        <span style={styleSurtitre}>04 · APPLICATION</span>
        <h2 style={styleTitreParametres}>🛡️ Informations système</h2>
        <div
          style={{
            display: 'grid',
            gridTemplateColumns: 'repeat(auto-fill, minmax(170px, 1fr))',
            gap: 12,
          }}
        >
          <Tuile label="Application" valeur="TIVORO Quorel" />
        </div>
        {miseAJour}
      </section>
    </div>
  );
}
