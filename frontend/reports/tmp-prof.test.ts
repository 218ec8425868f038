import { it } from 'vitest';
import { construirePdf } from './pdf';
it('prof', async () => {
  const lignes = Array.from({ length: 4000 }, (_, i) => [
    `REC-${String(i).padStart(4, '0')}`,
    'Niébé',
    'Aïcha Garba',
    `Exploitation Hamani ${i}`,
    '2026-02-20',
    100 + i,
    'kg',
    `${150 + (i % 300)} FCFA`,
  ]);
  for (let k = 0; k < 3; k++) {
    const t0 = performance.now();
    const o = await construirePdf(
      {
        titre: 'Rapport des récoltes',
        sousTitre: 'Coop',
        entetes: ['Code', 'Culture', 'Producteur', 'Exploitation', 'Date', 'Quantité', 'Unité', 'Prix unitaire'],
        lignes,
        resume: ['a', 'b'],
      },
      new Date(),
    );
    console.log('total', (performance.now() - t0).toFixed(0), o.length);
  }
}, 120000);
