/** The honest panel of a screen not built yet; `carte` draws it as a card inside another screen. */
export function EnConstruction({ titre, carte = false }: { titre: string; carte?: boolean }) {
  return (
    <section className={carte ? 'panel' : 'panel standalonePanel'}>
      <div className="panelTitle">
        <h2>{titre}</h2>
      </div>
      <div className="placeholder">
        <span className="largeIcon">🚧</span>
        <strong>{titre}</strong>
        <span>Écran en cours de construction.</span>
      </div>
    </section>
  );
}
