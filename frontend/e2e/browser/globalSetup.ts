import { existsSync } from 'node:fs';
import { distFolder } from './site';

export default function setup(): void {
  if (!existsSync(`${distFolder()}/index.html`)) {
    throw new Error(`Front end not built: ${distFolder()}/index.html is missing (run the build first)`);
  }
}
