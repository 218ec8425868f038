import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Liste, type Choix } from './Liste';

afterEach(cleanup);

const options = () => screen.getAllByRole('option').map((o) => [(o as HTMLOptionElement).value, o.textContent]);

describe('Liste', () => {
  it.each<{ cas: string; valeur: string; valeurs: Choix[]; aucun?: string; attendu: string[][] }>([
    {
      cas: 'texts',
      valeur: 'Femme',
      valeurs: ['Homme', 'Femme'],
      attendu: [
        ['Homme', 'Homme'],
        ['Femme', 'Femme'],
      ],
    },
    {
      cas: 'a stored value outside the choices comes first, as stored',
      valeur: 'F',
      valeurs: ['Homme', 'Femme'],
      attendu: [
        ['F', 'F'],
        ['Homme', 'Homme'],
        ['Femme', 'Femme'],
      ],
    },
    {
      cas: 'labelled values under an empty choice',
      valeur: '',
      valeurs: [{ valeur: 'e1', libelle: 'EXP-0001 · Koné' }],
      aucun: 'Sélectionner une exploitation',
      attendu: [
        ['', 'Sélectionner une exploitation'],
        ['e1', 'EXP-0001 · Koné'],
      ],
    },
    {
      cas: 'an id no longer offered is kept',
      valeur: 'e9',
      valeurs: [{ valeur: 'e1', libelle: 'EXP-0001 · Koné' }],
      aucun: 'Aucune liaison',
      attendu: [
        ['e9', 'e9'],
        ['', 'Aucune liaison'],
        ['e1', 'EXP-0001 · Koné'],
      ],
    },
  ])('$cas', ({ valeur, valeurs, aucun, attendu }) => {
    render(<Liste aria-label="Choix" valeur={valeur} valeurs={valeurs} aucun={aucun} changer={() => {}} />);
    expect(options()).toEqual(attendu);
    expect(screen.getByRole<HTMLSelectElement>('combobox', { name: 'Choix' }).value).toBe(valeur);
  });

  it('hands the chosen value over, duplicate ids included', () => {
    const changer = vi.fn();
    const valeurs = [
      { valeur: 'p1', libelle: 'Ali' },
      { valeur: 'p1', libelle: 'Ali (copie)' },
      { valeur: 'p2', libelle: 'Awa' },
    ];
    render(<Liste aria-label="Producteur" valeur="p1" valeurs={valeurs} changer={changer} />);
    fireEvent.change(screen.getByRole('combobox', { name: 'Producteur' }), { target: { value: 'p2' } });
    expect(changer).toHaveBeenCalledWith('p2');
    expect(screen.getAllByRole('option')).toHaveLength(3);
  });
});
