/** The non-empty parts of a place joined by ", ", or "—" when none is filled. */
export function localisation(...parties: unknown[]): string {
  const remplies = parties.filter((p): p is string => typeof p === 'string' && p !== '');
  return remplies.length > 0 ? remplies.join(', ') : '—';
}
