import { version } from '../../config/quorel.json';

/** The front end's own version, taken at build time from the host's configuration, which the
 *  native build reads too; backups copy it. */
export const versionApplication = Object.freeze({ version });
