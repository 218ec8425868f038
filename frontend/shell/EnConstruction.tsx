export function EnConstruction({ titre }: { titre: string }) {
  return (
    <section className="panel standalonePanel">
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
