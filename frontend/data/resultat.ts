// The one shape of an outcome that may be refused: the value, or the French text that says why,
// shown to the user as it stands.
export type Result<T> = { ok: true; value: T } | { ok: false; error: string };

export const success = <T>(value: T): Result<T> => ({ ok: true, value });
export const failure = (error: string): { ok: false; error: string } => ({ ok: false, error });
