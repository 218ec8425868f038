import { describe, expect, it } from 'vitest';
import { catalogueModules } from './catalogue';

describe('module catalogue', () => {
  it('holds 25 unique ids, the dashboard first, in sidebar order', () => {
    const ids = catalogueModules.map((m) => m.id);
    expect(ids).toEqual([
      'dashboard',
      'producteurs',
      'exploitations',
      'parcelles',
      'carte',
      'cultures',
      'recoltes',
      'stocks',
      'commercialisation',
      'finances',
      'rapports',
      'intrants',
      'equipements',
      'ressources-humaines',
      'logistique',
      'formations',
      'qualite-tracabilite',
      'meteo-alertes',
      'transformation',
      'decision',
      'conseiller-intelligent',
      'previsions',
      'national',
      'utilisateurs',
      'parametres',
    ]);
    expect(new Set(ids).size).toBe(25);
    expect(catalogueModules.map((m) => m.route).slice(0, 3)).toEqual(['/', '/producteurs', '/exploitations']);
  });

  it('keeps joiners and variation selectors in the icons', () => {
    const icone = (id: string) =>
      [...(catalogueModules.find((m) => m.id === id)?.icon ?? '')].map((c) => c.codePointAt(0));
    expect(icone('producteurs')).toEqual([0x1f468, 0x1f3fe, 0x200d, 0x1f33e]);
    expect(icone('national')).toEqual([0x1f1f3, 0x1f1ea]);
    expect(icone('parametres')).toEqual([0x2699, 0xfe0f]);
    expect(catalogueModules[0].description).toBe("Vue générale de l'activité");
  });
});
