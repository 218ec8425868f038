import { act, renderHook } from '@testing-library/react';
import { expect, it } from 'vitest';
import { useEdition } from './useEdition';

type Fiche = { id: string; nom: string; statut: string };
const vide = () => ({ nom: '', statut: 'Actif' });

it('opens on a new record or on a stored one, changes the form and closes', () => {
  const { result } = renderHook(() => useEdition<Fiche, ReturnType<typeof vide>>(vide, 'Tous'));
  expect(result.current).toMatchObject({ dialogueOuvert: false, enEdition: null, formulaire: vide(), filtre: 'Tous' });

  const stockee = { id: 'f1', nom: 'Awa', statut: 'Inactif' };
  act(() => result.current.ouvrirModification(stockee, { nom: stockee.nom, statut: stockee.statut }));
  act(() => result.current.changer('nom', 'Awa Issa'));
  act(() => result.current.modifier((f) => ({ ...f, statut: 'Actif' })));
  expect(result.current).toMatchObject({ dialogueOuvert: true, formulaire: { nom: 'Awa Issa', statut: 'Actif' } });
  expect(result.current.enEdition).toBe(stockee);

  act(() => result.current.ouvrirNouveau({ nom: '', statut: 'Inactif' }));
  expect(result.current).toMatchObject({ dialogueOuvert: true, enEdition: null, formulaire: { statut: 'Inactif' } });
  act(() => result.current.fermer());
  expect(result.current.dialogueOuvert).toBe(false);
});

it('keeps the record to delete, the search and the filter apart from the dialog', () => {
  const { result } = renderHook(() => useEdition<Fiche, ReturnType<typeof vide>>(vide));
  const fiche = { id: 'f2', nom: 'Ali', statut: 'Actif' };
  act(() => {
    result.current.chercher('ali');
    result.current.filtrer('Actif');
    result.current.demanderSuppression(fiche);
  });
  act(() => result.current.ouvrirNouveau(vide()));
  expect(result.current).toMatchObject({ recherche: 'ali', filtre: 'Actif', aSupprimer: fiche });
  act(() => result.current.demanderSuppression(null));
  expect(result.current.aSupprimer).toBeNull();
});
