export type Teinte = 'vert' | 'ambre' | 'bleu' | 'rouge' | 'gris';

/** A value drawn as a coloured pill. */
export function Badge({ teinte, children }: { teinte: Teinte; children: string }) {
  return <span className={`badge teinte-${teinte}`}>{children}</span>;
}
