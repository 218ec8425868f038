import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { ActionsDialogue, ActionsFormulaire } from './ActionsFormulaire';

afterEach(cleanup);

/** The row's class and each button as "type.class:label", in order. */
function rangee(conteneur: HTMLElement) {
  const div = conteneur.firstElementChild as HTMLElement;
  const boutons = [...div.querySelectorAll('button')].map(
    (b) => `${b.type}${b.className ? `.${b.className}` : ''}${b.disabled ? '!' : ''}:${b.textContent}`,
  );
  return { classe: div.className, boutons };
}

it.each([
  {
    cas: 'a dialog: cancel, then the submit button',
    element: <ActionsDialogue annuler={() => {}} valider="Enregistrer le client" />,
    classe: 'modalActions full',
    boutons: ['button.secondary:Annuler', 'submit:Enregistrer le client'],
  },
  {
    cas: 'a dialog with nothing to attach the record to',
    element: <ActionsDialogue annuler={() => {}} valider="Créer" desactive />,
    classe: 'modalActions full',
    boutons: ['button.secondary:Annuler', 'submit!:Créer'],
  },
  {
    cas: 'a register form outside an edition: the submit button alone',
    element: <ActionsFormulaire valider="Enregistrer le lot" />,
    classe: 'formActions full',
    boutons: ['submit:Enregistrer le lot'],
  },
  {
    cas: 'a register form during an edition: save, then cancel',
    element: (
      <ActionsFormulaire
        valider="Enregistrer les modifications"
        annuler={() => {}}
        libelleAnnuler="Annuler la modification"
      />
    ),
    classe: 'formActions full',
    boutons: ['submit:Enregistrer les modifications', 'button.secondary:Annuler la modification'],
  },
  {
    cas: 'fields that are not a submitted form',
    element: <ActionsFormulaire valider="Enregistrer la présence" enregistrer={() => {}} />,
    classe: 'formActions full',
    boutons: ['button:Enregistrer la présence'],
  },
])('draws $cas', ({ element, classe, boutons }) => {
  const { container } = render(element);
  expect(rangee(container)).toEqual({ classe, boutons });
});

it('calls the save and cancel actions of their own buttons', () => {
  const enregistrer = vi.fn();
  const annuler = vi.fn();
  const { getByRole } = render(<ActionsFormulaire valider="Sauver" enregistrer={enregistrer} annuler={annuler} />);
  fireEvent.click(getByRole('button', { name: 'Sauver' }));
  expect([enregistrer.mock.calls.length, annuler.mock.calls.length]).toEqual([1, 0]);
  fireEvent.click(getByRole('button', { name: 'Annuler' }));
  expect([enregistrer.mock.calls.length, annuler.mock.calls.length]).toEqual([1, 1]);
});
