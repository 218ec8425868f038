// The page's own record of what it showed, for tests that read it after the fact instead of racing
// short-lived things: when the splash came and went, and every text that a toast or a status
// element showed, each with the page's clock (performance.now()).
//
// The functions marked "runs in the page" are sent to the page as source text: they use nothing
// from outside their own body (hence the journal's global name written out in each).

/** The page-global journal: what happened, and the texts on screen now. */
interface Journal {
  events: JournalEvent[];
  shown: string[];
}

/** The splash's entries carry its role and accessible label as it appeared. The entries keep the
 *  field names the tests compare them by. */
export type JournalEvent = { type: 'splash'; visible: boolean; role?: string; etiquette?: string; t: number } | Message;
export type Message = { type: 'message'; texte: string; t: number };

/** What a wait looks for: the exact text, a pattern, or (null) any message. */
export type Expected = { text: string } | { pattern: string; flags: string } | null;

export function toExpected(text?: string | RegExp): Expected {
  if (text === undefined) return null;
  return typeof text === 'string' ? { text } : { pattern: text.source, flags: text.flags };
}

/** Runs in the page: starts the journal (once per document) with a mutation observer. */
export function keepJournal(): void {
  const page = window as unknown as { __quorel_journal__?: Journal };
  if (page.__quorel_journal__) return;
  const journal: Journal = { events: [], shown: [] };
  page.__quorel_journal__ = journal;
  let splash = false;
  const note = () => {
    const t = performance.now();
    const element = document.querySelector('.splash');
    if ((element !== null) !== splash) {
      splash = element !== null;
      journal.events.push(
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
    const texts = [...document.querySelectorAll('.toast, [role="status"]')]
      .filter((message) => !message.closest('.splash'))
      .map((message) => message.textContent ?? '')
      .filter((text) => text !== '');
    for (const text of texts) {
      if (!journal.shown.includes(text)) journal.events.push({ type: 'message', texte: text, t });
    }
    journal.shown = texts;
  };
  new MutationObserver(note).observe(document, { subtree: true, childList: true, characterData: true });
  note();
}

/** Runs in the page: the journal so far (empty when it was never started). */
export function readEvents(): JournalEvent[] {
  return (window as unknown as { __quorel_journal__?: Journal }).__quorel_journal__?.events ?? [];
}

/** Runs in the page: the first message from event `from` on that `expected` accepts; else a text
 *  it names that is still on screen (the same text shown again changes nothing in the page). */
export function findMessage({ from, expected }: { from: number; expected: Expected }): Message | null {
  const journal = (window as unknown as { __quorel_journal__?: Journal }).__quorel_journal__;
  if (!journal) return null;
  const accepts = (text: string) =>
    expected === null ||
    ('text' in expected ? text === expected.text : new RegExp(expected.pattern, expected.flags).test(text));
  for (const event of journal.events.slice(from)) {
    if (event.type === 'message' && accepts(event.texte)) return event;
  }
  const shown = expected === null ? undefined : journal.shown.find(accepts);
  return shown === undefined ? null : { type: 'message', texte: shown, t: performance.now() };
}

/** Runs in the page: when the root view's first frame was in place (its own mark), else null. */
export function firstRenderMark(): number | null {
  return performance.getEntriesByName('tivoro-premier-rendu')[0]?.startTime ?? null;
}
