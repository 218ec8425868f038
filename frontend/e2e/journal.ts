// The page's own record of what it showed, for tests that read it after the fact instead of racing
// short-lived things: when the splash came and went, and every text that a toast or a status
// element showed, each with the page's clock (performance.now()).
//
// The functions marked "runs in the page" are sent to the page as source text: they use nothing
// from outside their own body (hence the journal's global name written out in each).

/** The page-global journal: what happened, and the texts on screen now. */
interface Journal {
  evenements: Evenement[];
  affiches: string[];
}

/** The splash's entries carry its role and accessible label as it appeared. */
export type Evenement = { type: 'splash'; visible: boolean; role?: string; etiquette?: string; t: number } | Message;
export type Message = { type: 'message'; texte: string; t: number };

/** What a wait looks for: the exact text, a pattern, or (null) any message. */
export type Attendu = { texte: string } | { motif: string; drapeaux: string } | null;

export function versAttendu(texte?: string | RegExp): Attendu {
  if (texte === undefined) return null;
  return typeof texte === 'string' ? { texte } : { motif: texte.source, drapeaux: texte.flags };
}

/** Runs in the page: starts the journal (once per document) with a mutation observer. */
export function tenirJournal(): void {
  const page = window as unknown as { __quorel_journal__?: Journal };
  if (page.__quorel_journal__) return;
  const journal: Journal = { evenements: [], affiches: [] };
  page.__quorel_journal__ = journal;
  let splash = false;
  const relever = () => {
    const t = performance.now();
    const element = document.querySelector('.splash');
    if ((element !== null) !== splash) {
      splash = element !== null;
      journal.evenements.push(
        element
          ? {
              type: 'splash',
              visible: true,
              role: element.getAttribute('role') ?? '',
              etiquette: element.getAttribute('aria-label') ?? '',
              t,
            }
          : { type: 'splash', visible: false, t },
      );
    }
    const textes = [...document.querySelectorAll('.toast, [role="status"]')]
      .filter((message) => !message.closest('.splash'))
      .map((message) => message.textContent ?? '')
      .filter((texte) => texte !== '');
    for (const texte of textes) {
      if (!journal.affiches.includes(texte)) journal.evenements.push({ type: 'message', texte, t });
    }
    journal.affiches = textes;
  };
  new MutationObserver(relever).observe(document, { subtree: true, childList: true, characterData: true });
  relever();
}

/** Runs in the page: the journal so far (empty when it was never started). */
export function lireEvenements(): Evenement[] {
  return (window as unknown as { __quorel_journal__?: Journal }).__quorel_journal__?.evenements ?? [];
}

/** Runs in the page: the first message from event `depuis` on that `attendu` accepts; else a text
 *  it names that is still on screen (the same text shown again changes nothing in the page). */
export function chercherMessage({ depuis, attendu }: { depuis: number; attendu: Attendu }): Message | null {
  const journal = (window as unknown as { __quorel_journal__?: Journal }).__quorel_journal__;
  if (!journal) return null;
  const accepte = (texte: string) =>
    attendu === null ||
    ('texte' in attendu ? texte === attendu.texte : new RegExp(attendu.motif, attendu.drapeaux).test(texte));
  for (const evenement of journal.evenements.slice(depuis)) {
    if (evenement.type === 'message' && accepte(evenement.texte)) return evenement;
  }
  const affiche = attendu === null ? undefined : journal.affiches.find(accepte);
  return affiche === undefined ? null : { type: 'message', texte: affiche, t: performance.now() };
}

/** Runs in the page: when the root view's first frame was in place (its own mark), else null. */
export function premierRendu(): number | null {
  return performance.getEntriesByName('tivoro-premier-rendu')[0]?.startTime ?? null;
}
