// The desktop host injects one frozen object under this name before any script of the page runs.
// Its presence is how the page knows it runs inside the host.
export const NOM_PONT = '__TIVORO_QUOREL__';

interface PontNatif {
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Registers a callback that the host may call with event payloads; returns its id. */
  registerCallback(callback: (payload: unknown) => void): number;
  unregisterCallback(id: number): void;
}

function pont(): PontNatif | undefined {
  if (typeof window === 'undefined') return undefined;
  const candidate: unknown = Reflect.get(window, NOM_PONT);
  if (typeof candidate !== 'object' || candidate === null) return undefined;
  // The host's object has these three functions; an object lacking any of them is not the bridge.
  const fonctions = ['invoke', 'registerCallback', 'unregisterCallback'] as const satisfies (keyof PontNatif)[];
  if (!fonctions.every((nom) => typeof Reflect.get(candidate, nom) === 'function')) return undefined;
  return candidate as PontNatif;
}

export function estDansLeShell(): boolean {
  try {
    return pont() !== undefined;
  } catch {
    return false;
  }
}

export interface SavedBackup {
  path: string;
  dossier: string;
}
export interface SavedReport {
  path: string;
  opened: boolean;
}

/** The application's own native commands, with their arguments (all texts) and results. */
export interface CommandesNatives {
  save_backup: { args: { contenu: string; horodatage: string; motif: string }; result: SavedBackup };
  open_backup_folder: { args: Record<string, never>; result: string };
  save_report_csv: { args: { filename: string; content: string }; result: string };
  save_report_pdf: { args: { filename: string; contentB64: string }; result: SavedReport };
  open_report_document: { args: { html: string }; result: null };
  open_commercial_document: { args: { html: string; reference: string; kind: string }; result: null };
}

/**
 * Calls a native command of the host. A refusal arrives as the host's text, a plain string.
 * Outside the host every call is refused.
 */
export function invoquer<N extends keyof CommandesNatives>(
  name: N,
  args: CommandesNatives[N]['args'],
): Promise<CommandesNatives[N]['result']> {
  return invoke(name, args) as Promise<CommandesNatives[N]['result']>;
}

/** Untyped call, for the plug-in clients ("plugin:…" names). */
export function invoke(name: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const natif = pont();
  if (!natif) return Promise.reject('Application desktop requise');
  return natif.invoke(name, args);
}

/** A message channel to the host: the host sends events to `onmessage`, in order. */
export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void = () => {};

  constructor() {
    const natif = pont();
    this.id = natif ? natif.registerCallback((payload) => this.onmessage(payload as T)) : -1;
  }

  close(): void {
    pont()?.unregisterCallback(this.id);
  }

  toJSON(): { __channel__: number } {
    return { __channel__: this.id };
  }
}

/** A native object held by the host under a resource id; closing frees it there. */
export class Resource {
  readonly rid: number;

  constructor(rid: number) {
    this.rid = rid;
  }

  async close(): Promise<void> {
    await invoke('plugin:resources|close', { rid: this.rid });
  }
}
