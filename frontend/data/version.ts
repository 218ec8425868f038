/** The front end's own version; backups copy it, and the host's configuration carries the same. */
export const versionApplication = Object.freeze({ version: '2.1.5' });
