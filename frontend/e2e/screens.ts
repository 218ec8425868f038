// The heading that each module's own screen draws once it is in place, by the module's label in the
// sidebar. A module is open when this heading is in the main area: a stand-in drawn while a screen
// loads, or the "en cours de construction" panel, shows the label in another heading, never this one.

export interface ScreenHeading {
  text: string;
  level: 1 | 2;
}

const h1 = (text: string): ScreenHeading => ({ text, level: 1 });

export const SCREEN_HEADINGS = {
  'Tableau de bord': { text: 'Pilotez l’impact de votre structure', level: 2 },
  Producteurs: h1('Producteurs'),
  Exploitations: h1('Exploitations'),
  Parcelles: h1('Parcelles'),
  'Carte SIG': h1('Carte SIG'),
  Cultures: h1('Cultures'),
  Récoltes: h1('Récoltes'),
  Stocks: h1('Stocks'),
  Commercialisation: h1('Commercialisation'),
  Finances: h1('Finances'),
  Rapports: h1('Rapports & exports'),
  Intrants: h1('Intrants'),
  Équipements: h1('Équipements & maintenance'),
  'Ressources humaines': h1('Ressources humaines'),
  Logistique: h1('Logistique et livraisons'),
  Formations: h1('🎓 Formations agricoles'),
  Qualité: h1('Qualité et traçabilité'),
  Météo: h1('Météo et alertes agricoles'),
  Transformation: h1('Transformation et production'),
  'Business Intelligence': h1('Business Intelligence'),
  'Conseiller Intelligent': h1('Conseiller Intelligent'),
  Prévisions: h1('📈 Prévisions et simulations agricoles'),
  'Tableau national': h1('🇳🇪 Tableau national du Niger'),
  Utilisateurs: h1('Utilisateurs et permissions'),
  Paramètres: h1('Paramètres'),
} as const satisfies Record<string, ScreenHeading>;

/** The label of a module in the sidebar. */
export type ModuleLabel = keyof typeof SCREEN_HEADINGS;

/** The heading of the module labelled `label`; a label the sidebar does not have is a mistake of the
 *  test, told at once rather than as a wait that times out. */
export function screenHeading(label: string): ScreenHeading {
  if (!Object.hasOwn(SCREEN_HEADINGS, label)) throw new Error(`No module labelled "${label}" in the sidebar`);
  return SCREEN_HEADINGS[label as ModuleLabel]; // checked just above
}

/** What the module guard shows in place of a screen that failed to draw. */
export const ERROR_PANEL_TEXT = 'a rencontré une erreur';

/** Runs in the page (sent as source text): whether the main area shows the screen's heading now,
 *  or the panel of a screen that failed to draw (`errorPanel` is its text). */
export function isScreenShown({ text, level, errorPanel }: ScreenHeading & { errorPanel: string }): boolean {
  const main = document.querySelector('main');
  if (!main) return false;
  const failed = [...main.querySelectorAll('[role="alert"]')].some((panel) => panel.textContent?.includes(errorPanel));
  return failed || [...main.querySelectorAll(`h${level}`)].some((heading) => heading.textContent === text);
}

/** Runs in the page: the sidebar's button of the module labelled `label`, or null. */
export function moduleButton(label: string): HTMLButtonElement | null {
  return (
    [...document.querySelectorAll<HTMLButtonElement>('nav[aria-label="Modules TIVORO"] button')].find(
      (button) => button.querySelector('strong')?.textContent === label,
    ) ?? null
  );
}
