// Local storage as the end-to-end tests give it to the application and read it back, shared by the
// browser and the desktop harness.

/** Stored texts from registers: a text is stored as it stands, anything else as its JSON. */
export function storedTexts(registers: Record<string, unknown>): Record<string, string> {
  return Object.fromEntries(
    Object.entries(registers).map(([key, value]) => [key, typeof value === 'string' ? value : JSON.stringify(value)]),
  );
}

/** Runs in the page (sent as source text): every key of local storage, as its stored text. */
export function readAllStorage(): Record<string, string> {
  const copy: Record<string, string> = {};
  for (let i = 0; i < localStorage.length; i += 1) {
    const key = localStorage.key(i);
    if (key !== null) copy[key] = localStorage.getItem(key) ?? '';
  }
  return copy;
}

/** Runs in the page: stores every entry as given. */
export function writeStorage(entries: Record<string, string>): void {
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
}
