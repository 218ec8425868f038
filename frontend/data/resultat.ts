// The one shape of an outcome that may be refused: the value, or the French text that says why,
// shown to the user as it stands. A refusal that tells its caller more (how far a write went)
// carries it as fields of its own, typed by `Refus`.
export type Result<T, Refus extends object = object> = { ok: true; value: T } | ({ ok: false; error: string } & Refus);

export const success = <T>(value: T): { ok: true; value: T } => ({ ok: true, value });
export const failure = (error: string): { ok: false; error: string } => ({ ok: false, error });
