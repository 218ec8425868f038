// What the benchmarks of a real WebKitGTK window share: a WebKitWebDriver started on a free port,
// one session on a program started with "--automation", scripts run in its page, key presses sent
// through the window, and the processes that the program started (its web and network
// processes), read from /proc.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const attendre = (ms) => new Promise((fini) => setTimeout(fini, ms));

function portLibre() {
  return new Promise((fini, echec) => {
    const serveur = createServer();
    serveur.once('error', echec);
    serveur.listen(0, '127.0.0.1', () => {
      const { port } = serveur.address();
      serveur.close(() => fini(port));
    });
  });
}

async function requete(methode, url, corps, delai) {
  const reponse = await fetch(url, {
    method: methode,
    headers: corps === undefined ? undefined : { 'content-type': 'application/json' },
    body: corps === undefined ? undefined : JSON.stringify(corps),
    signal: delai === undefined ? undefined : AbortSignal.timeout(delai),
  });
  const { value } = await reponse.json();
  if (!reponse.ok) throw new Error(`WebDriver: ${value?.error ?? reponse.status}: ${value?.message ?? ''}`);
  return value;
}

/** A HOME of its own with its XDG folders, so that no run sees another's data. */
export function maisonTemporaire() {
  const dossier = mkdtempSync(join(tmpdir(), 'quorel-bench-'));
  return {
    dossier,
    env: {
      HOME: dossier,
      XDG_DATA_HOME: join(dossier, '.local/share'),
      XDG_CACHE_HOME: join(dossier, '.cache'),
      XDG_CONFIG_HOME: join(dossier, '.config'),
    },
    supprimer() {
      try {
        rmSync(dossier, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      } catch {
        // The web view's helper processes may outlive the window for a moment and still write
        // their caches: a temporary folder left behind is harmless.
      }
    },
  };
}

/** pid → its children, as /proc shows them now. */
function enfants() {
  const parents = new Map();
  for (const entree of readdirSync('/proc')) {
    if (!/^\d+$/.test(entree)) continue;
    try {
      const stat = readFileSync(`/proc/${entree}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!parents.has(ppid)) parents.set(ppid, []);
      parents.get(ppid).push(Number(entree));
    } catch {
      // The process ended while the list was read.
    }
  }
  return parents;
}

/** A field of /proc/PID/status in KiB ("VmRSS", "VmHWM"), 0 once the process is gone. */
export function memoireKiB(pid, champ = 'VmRSS') {
  try {
    const ligne = readFileSync(`/proc/${pid}/status`, 'utf8').match(new RegExp(`^${champ}:\\s+(\\d+)`, 'm'));
    return ligne ? Number(ligne[1]) : 0;
  } catch {
    return 0;
  }
}

const TICS_PAR_SECONDE = 100; // USER_HZ, the unit of /proc/PID/stat start times on Linux
const demarrageMachine = Number(readFileSync('/proc/stat', 'utf8').match(/^btime (\d+)/m)[1]);
const ticsDepuisDemarrage = (pid) => {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);
};
// The boot time is given to the second only: this process's own start, which Node knows to the
// millisecond, sets the clock right.
const correction =
  performance.timeOrigin - (demarrageMachine + ticsDepuisDemarrage(process.pid) / TICS_PAR_SECONDE) * 1000;

/** When the process started, in epoch milliseconds (to a tick, 10 ms). */
export function lanceA(pid) {
  return (demarrageMachine + ticsDepuisDemarrage(pid) / TICS_PAR_SECONDE) * 1000 + correction;
}

/**
 * Puts `entrees` (key → text) into the local storage of `programme` on the data folders of
 * `maison`, and checks that a new start of the window finds them: a write made just before the
 * window closes can be lost, so the window is left open a moment, and the whole is tried again when
 * a key is missing.
 */
export async function remplirStockage(programme, maison, entrees) {
  const attendus = Object.fromEntries(Object.entries(entrees).map(([cle, texte]) => [cle, texte.length]));
  const longueurs = (cles) => Object.fromEntries(cles.map((cle) => [cle, localStorage.getItem(cle)?.length ?? -1]));
  for (let essai = 0; essai < 3; essai += 1) {
    const remplir = await ouvrirFenetre(programme, maison.env);
    await remplir.executer(async (donnees) => {
      while (document.readyState !== 'complete') await new Promise((fini) => setTimeout(fini, 20));
      for (const [cle, valeur] of Object.entries(donnees)) localStorage.setItem(cle, valeur);
    }, entrees);
    await attendre(3000);
    await remplir.fermer();
    const verifier = await ouvrirFenetre(programme, maison.env);
    const trouves = await verifier.executer(longueurs, Object.keys(entrees));
    await verifier.fermer();
    if (Object.entries(attendus).every(([cle, longueur]) => trouves[cle] === longueur)) return;
  }
  throw new Error('the window did not keep the benchmark data in its local storage');
}

// A window that has not answered its session within this time is taken as hung at start (it
// happens now and then on a busy machine, and fetch alone would wait five minutes for headers).
const DELAI_SESSION_MS = 60_000;
const ESSAIS_SESSION = 3;

/** Ends `pid` and every process it started (the driver, the program and its web processes). */
function terminerArbre(pid) {
  const parents = enfants();
  const pile = [pid];
  while (pile.length) {
    const suivant = pile.pop();
    pile.push(...(parents.get(suivant) ?? []));
    try {
      process.kill(suivant, 'SIGKILL');
    } catch {
      // Already gone.
    }
  }
}

/** One WebKitWebDriver on a free port and one session on `programme`, or a failure. */
async function lancerSession(programme, env) {
  const port = await portLibre();
  const pilote = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'ignore', process.env.QUOREL_BENCH_TRACE ? 'inherit' : 'ignore'],
  });
  const fin = new Promise((fini) => (pilote.exitCode !== null ? fini() : pilote.once('exit', fini)));
  const base = `http://127.0.0.1:${port}`;
  try {
    for (let essai = 0; ; essai += 1) {
      try {
        await requete('GET', `${base}/status`, undefined, 1000);
        break;
      } catch (erreur) {
        if (essai > 150) throw erreur;
        await attendre(50);
      }
    }
    const { sessionId } = await requete(
      'POST',
      `${base}/session`,
      { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: programme, args: ['--automation'] } } } },
      DELAI_SESSION_MS,
    );
    return { pilote, fin, base, sessionId };
  } catch (erreur) {
    terminerArbre(pilote.pid);
    await fin;
    throw erreur;
  }
}

/**
 * Starts `programme` with "--automation" through a WebKitWebDriver of its own, in the environment
 * `env` (a HOME of its own, and what the run wants the program to see). A start whose session does
 * not answer is abandoned and tried again, up to three starts in all, and the output says so.
 */
export async function ouvrirFenetre(programme, env) {
  let lancee;
  for (let essai = 1; !lancee; essai += 1) {
    try {
      lancee = await lancerSession(programme, env);
    } catch (erreur) {
      const cause = erreur?.name === 'TimeoutError' ? `no answer within ${DELAI_SESSION_MS / 1000} s` : String(erreur);
      if (essai >= ESSAIS_SESSION) throw new Error(`the window did not start in ${essai} tries (last: ${cause})`);
      console.log(`note: window start ${essai} of ${ESSAIS_SESSION} failed (${cause}); starting it again`);
    }
  }
  const { pilote, fin, base, sessionId } = lancee;
  const session = `${base}/session/${sessionId}`;
  const [pid] = enfants().get(pilote.pid) ?? [];
  return {
    /** The program's own process (the window's host). */
    pid,
    /** The program and every process it started, in KiB of resident memory. */
    memoireTotaleKiB() {
      const parents = enfants();
      const pile = [...(parents.get(pilote.pid) ?? [])];
      let total = 0;
      while (pile.length) {
        const suivant = pile.pop();
        total += memoireKiB(suivant);
        pile.push(...(parents.get(suivant) ?? []));
      }
      return total;
    },
    /** Runs a function in the page and gives what its promise resolves with. */
    executer: (fonction, ...args) =>
      requete('POST', `${session}/execute/async`, {
        script: `const fini = arguments[arguments.length - 1];
          Promise.resolve((${fonction.toString()})(...Array.prototype.slice.call(arguments, 0, -1)))
            .then(fini, (e) => fini({ erreur: String(e) }));`,
        args,
      }),
    /** Presses and releases one key in the window, as the keyboard would. */
    touche: (valeur) =>
      requete('POST', `${session}/actions`, {
        actions: [
          {
            type: 'key',
            id: 'clavier',
            actions: [
              { type: 'keyDown', value: valeur },
              { type: 'keyUp', value: valeur },
            ],
          },
        ],
      }),
    /** Clicks the first element that matches the CSS selector, as the mouse would. */
    async cliquer(selecteur) {
      const element = await requete('POST', `${session}/element`, { using: 'css selector', value: selecteur });
      await requete('POST', `${session}/element/${Object.values(element)[0]}/click`, {});
    },
    /** A PNG of the window's page, as bytes. */
    async capture() {
      return Buffer.from(await requete('GET', `${session}/screenshot`), 'base64');
    },
    async fermer() {
      await requete('DELETE', session).catch(() => undefined);
      // The window writes its storage out as it ends: wait for its process to be gone.
      for (let essai = 0; pid && essai < 100 && memoireKiB(pid) > 0; essai += 1) await attendre(100);
      pilote.kill('SIGTERM');
      await fin;
    },
  };
}
