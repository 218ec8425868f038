// Loaded on demand, as its own small script, just before the restart that follows an update.
import { invoke } from '../data/bridge';

export async function relaunch(): Promise<void> {
  await invoke('plugin:process|restart');
}
