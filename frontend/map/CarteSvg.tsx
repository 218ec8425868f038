import {
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type Dispatch,
  type KeyboardEvent,
  type PointerEvent,
  type SetStateAction,
} from 'react';
import { flushSync } from 'react-dom';
import { FondCarte, REPOS_MS, type PackDessine } from './FondCarte';
import { pairesAnneau, type ContourLu } from './contours.rules';
import {
  nomsAdmin,
  nomsLocalites,
  placeMarqueur,
  type EtiquetteAdmin,
  type Interrupteurs,
  type NomAdmin,
  type NomLocalite,
} from './couches.rules';
import {
  cadre,
  decalageGlisse,
  HAUTEUR_VUE,
  LARGEUR_VUE,
  placementDessin,
  projeter,
  zoomerDe,
  zoomMolette,
  type Cadrage,
  type Cadre,
  type EtatVue,
  type Glissement,
  type Localite,
  type Placement,
  type PointParcelle,
} from './vue.rules';
import { enTexte } from '../data/vue';

interface Props {
  base: Cadrage;
  vue: EtatVue;
  setVue: Dispatch<SetStateAction<EtatVue>>;
  packs: readonly PackDessine[];
  interrupteurs: Interrupteurs;
  contours: readonly ContourLu[];
  afficherContours: boolean;
  afficherNoms: boolean;
  localites: readonly Localite[];
  etiquettes: readonly EtiquetteAdmin[];
  points: readonly PointParcelle[];
  parcelleChoisie: string | null;
  choisirParcelle: (id: string) => void;
  choisirLocalite: (localite: Localite) => void;
  reinitialiserVue: () => void;
}

const CLIP = 'url(#sig03-map-clip)';
/** A press released within this distance, in pixels, is a click on what lies under it. */
const SEUIL_CLIC = 5;
const HALO = { stroke: '#edf4ef', strokeWidth: 2.5, paintOrder: 'stroke' } as const;
const GRILLE_X = [50, 150, 250, 350, 450, 550, 650, 750, 850];
const GRILLE_Y = [35, 125, 215, 305, 395];

/**
 * The sign ⌖ (U+2316, position indicator), drawn rather than written: no font of the stylesheet's
 * stack has it on every system, and a missing glyph shows as an empty box.
 */
function SignePosition() {
  return (
    <svg className="sigSigne" viewBox="0 0 24 24" aria-hidden="true" focusable="false">
      <g fill="none" stroke="currentColor" strokeWidth={2}>
        <circle cx={12} cy={12} r={6.5} />
        <path d="M12 1.5V22.5M1.5 12H22.5" />
      </g>
    </svg>
  );
}

export function CarteSvg(props: Props) {
  const { base, vue, setVue, packs, interrupteurs: i, points, parcelleChoisie } = props;
  const c = cadre(base, vue);
  const projection = (position: [number, number]) => projeter(c, position);
  const noms = useNomsAuRepos(props, c, vue.zoom);

  const svg = useRef<SVGSVGElement>(null);
  const glissement = useRef<Glissement | null>(null);
  const appui = useRef<{ x: number; y: number; action: (() => void) | null } | null>(null);
  // Set by a marker or a name as the press reaches it, before the map records the drag.
  const actionAppui = useRef<(() => void) | null>(null);
  const courant = useRef({ base, c });
  const [enGlissement, setEnGlissement] = useState(false);

  useLayoutEffect(() => {
    courant.current = { base, c };
  });

  // A non-passive listener, so that turning the wheel over the map never scrolls the page.
  useEffect(() => {
    const element = svg.current;
    if (!element) return;
    const surMolette = (event: WheelEvent) => {
      event.preventDefault();
      const boite = element.getBoundingClientRect();
      if (boite.width === 0 || boite.height === 0) return;
      const px = ((event.clientX - boite.left) / boite.width) * LARGEUR_VUE;
      const py = ((event.clientY - boite.top) / boite.height) * HAUTEUR_VUE;
      const cadrage = courant.current.base;
      // Drawn before the listener returns: a state update from a listener of our own waits for a
      // later task, behind a slice of the base map's image, and the notch showed 100–200 ms late.
      flushSync(() => setVue((v) => zoomMolette(v, cadrage, event, px, py)));
    };
    element.addEventListener('wheel', surMolette, { passive: false });
    return () => element.removeEventListener('wheel', surMolette);
  }, [setVue]);

  function appuyer(event: PointerEvent<SVGSVGElement>) {
    const action = actionAppui.current;
    actionAppui.current = null;
    if (event.button !== 0) return;
    glissement.current = {
      x: event.clientX,
      y: event.clientY,
      lat: vue.decalage.lat,
      lon: vue.decalage.lon,
      pointerId: event.pointerId,
    };
    appui.current = { x: event.clientX, y: event.clientY, action };
    try {
      event.currentTarget.setPointerCapture(event.pointerId);
    } catch {
      // A pointer that is no longer active cannot be captured: the drag still follows its moves.
    }
    setEnGlissement(true);
  }

  function deplacer(event: PointerEvent<SVGSVGElement>) {
    const g = glissement.current;
    if (!g || event.pointerId !== g.pointerId) return;
    const boite = event.currentTarget.getBoundingClientRect();
    const decalage = decalageGlisse(g, courant.current.c, event.clientX, event.clientY, boite.width, boite.height);
    if (decalage) setVue((v) => ({ ...v, decalage }));
  }

  function terminer(event: PointerEvent<SVGSVGElement>, relache: boolean) {
    const g = glissement.current;
    if (!g || event.pointerId !== g.pointerId) return;
    glissement.current = null;
    setEnGlissement(false);
    const element = event.currentTarget;
    if (element.hasPointerCapture?.(event.pointerId)) element.releasePointerCapture(event.pointerId);
    const debut = appui.current;
    appui.current = null;
    if (relache && debut?.action && Math.hypot(event.clientX - debut.x, event.clientY - debut.y) < SEUIL_CLIC) {
      debut.action();
    }
  }

  const surAppui = (action: () => void) => {
    actionAppui.current = action;
  };

  return (
    <div className="sigCadre">
      <FondCarte packs={packs} interrupteurs={i} cadre={c} />
      <svg
        ref={svg}
        viewBox={`0 0 ${LARGEUR_VUE} ${HAUTEUR_VUE}`}
        role="img"
        aria-label="Carte géographique hors ligne avec parcelles"
        className={enGlissement ? 'sigCarte sigGlissement' : 'sigCarte'}
        onPointerDown={appuyer}
        onPointerMove={deplacer}
        onPointerUp={(event) => terminer(event, true)}
        onPointerCancel={(event) => terminer(event, false)}
        onDoubleClick={() => setVue((v) => zoomerDe(v, 1.2))}
      >
        <defs>
          <clipPath id="sig03-map-clip">
            <rect x={12} y={12} width={876} height={406} />
          </clipPath>
        </defs>

        {props.afficherContours && <CalqueContours contours={props.contours} projection={projection} />}

        {props.afficherNoms && i.afficherVillages && (
          <NomsLocalitesCarte
            places={noms.localites}
            transform={noms.transform}
            choisir={props.choisirLocalite}
            surAppui={surAppui}
          />
        )}

        {i.afficherLimites && <NomsAdminCarte noms={noms.admin} transform={noms.transform} />}

        <DecorCarte />

        {i.afficherParcelles && (
          <MarqueursParcelles
            points={points}
            projection={projection}
            parcelleChoisie={parcelleChoisie}
            choisir={props.choisirParcelle}
            surAppui={surAppui}
          />
        )}

        {points.length === 0 && (
          <>
            <text x={450} y={195} textAnchor="middle" fill="#365d48" fontSize={20} fontWeight="bold">
              Aucune parcelle géolocalisée
            </text>
            <text x={450} y={225} textAnchor="middle" fill="#527363" fontSize={15}>
              Renseignez latitude et longitude dans le module Parcelles.
            </text>
          </>
        )}
      </svg>

      <NavigationCarte setVue={setVue} reinitialiserVue={props.reinitialiserVue} />
    </div>
  );
}

type Projection = (position: [number, number]) => [number, number];

/** The view as it was when it last rested: its frame and its zoom. */
interface VueAuRepos {
  cadre: Cadre;
  zoom: number;
}

/**
 * The locality and administrative names, placed and de-cluttered in the view where the map last
 * rested. During a gesture they move and scale with the map, as a transform of that view (the
 * projection is linear), and are placed again once the view has kept still for `REPOS_MS`: a wheel
 * step costs a transform, not a walk over every locality and the layout of every name.
 */
function useNomsAuRepos(props: Props, c: Cadre, zoom: number) {
  const { centerLat, centerLon, rangeLat, rangeLon } = c;
  const [repos, setRepos] = useState<VueAuRepos>({ cadre: c, zoom });
  const placement = placementDessin(repos.cadre, c);
  // A frame that no transform of the last rest shows (another framing) is a rest of its own.
  if (placement === null) setRepos({ cadre: c, zoom });
  useEffect(() => {
    const vue = { cadre: { centerLat, centerLon, rangeLat, rangeLon }, zoom };
    const minuterie = window.setTimeout(() => setRepos(vue), REPOS_MS);
    return () => window.clearTimeout(minuterie);
  }, [centerLat, centerLon, rangeLat, rangeLon, zoom]);
  const { localites, etiquettes, interrupteurs } = props;
  const { afficherNomsRegions, afficherDepartements, afficherNomsDepartements } = interrupteurs;
  const places = useMemo(() => {
    const projection = (position: [number, number]) => projeter(repos.cadre, position);
    const choix = { afficherNomsRegions, afficherDepartements, afficherNomsDepartements };
    return {
      localites: nomsLocalites(localites, repos.cadre, projection),
      admin: nomsAdmin(etiquettes, repos.cadre, repos.zoom, choix, projection),
    };
  }, [localites, etiquettes, repos, afficherNomsRegions, afficherDepartements, afficherNomsDepartements]);
  return { ...places, transform: placement === null ? undefined : transformation(placement) };
}

/** The SVG transform that shows what was drawn in one frame in another; none for the same frame. */
function transformation({ echelle, dx, dy }: Placement): string | undefined {
  if (echelle === 1 && dx === 0 && dy === 0) return undefined;
  const [cx, cy] = [LARGEUR_VUE / 2, HAUTEUR_VUE / 2];
  return `matrix(${echelle} 0 0 ${echelle} ${cx + dx - echelle * cx} ${cy + dy - echelle * cy})`;
}

/**
 * The names moved and scaled with the map during a gesture. Their glyphs are then drawn at their
 * nominal size and scaled with the shapes: otherwise WebKit lays every name out again, at each step
 * of a zoom, with a font made for its new size on screen, which takes longer than a frame. At rest
 * there is neither, and the names are drawn at their size on screen.
 */
function enTransformation(transform: string | undefined) {
  return transform === undefined ? {} : { transform, textRendering: 'geometricPrecision' as const };
}

/** Called by a marker or a name as the press reaches it, with what a click on it does. */
type SurAppui = (action: () => void) => void;

function activerAuClavier(event: KeyboardEvent, action: () => void) {
  if (event.key !== 'Enter' && event.key !== ' ') return;
  event.preventDefault();
  action();
}

function CalqueContours({ contours, projection }: { contours: readonly ContourLu[]; projection: Projection }) {
  return (
    <g clipPath={CLIP} role="group" aria-label="Contours GPS des parcelles">
      {contours.map((contour, rang) => {
        const places = pairesAnneau(contour.ring).map(projection);
        if (places.length === 0) return null;
        const [x, y] = places[0];
        return (
          <g key={rang}>
            <polygon
              points={places.map(([px, py]) => `${px},${py}`).join(' ')}
              fill="#efb04a"
              fillOpacity={0.3}
              stroke="#d46b11"
              strokeWidth={3}
              vectorEffect="non-scaling-stroke"
            />
            <text x={x} y={y - 10} fontSize={14} fontWeight="bold" fill="#a74e0b">
              {`${contour.code} · contour`}
            </text>
          </g>
        );
      })}
    </g>
  );
}

interface PropsNomsLocalites {
  places: readonly NomLocalite[];
  transform: string | undefined;
  choisir: (localite: Localite) => void;
  surAppui: SurAppui;
}

function NomsLocalitesCarte({ places, transform, choisir, surAppui }: PropsNomsLocalites) {
  return (
    <g clipPath={CLIP} role="group" aria-label="Noms des localités">
      <g {...enTransformation(transform)}>
        {places.map(({ localite, x, y }) => {
          const choisirCelleCi = () => choisir(localite);
          return (
            <g
              key={localite.id}
              className="sigLocalite"
              onPointerDown={() => surAppui(choisirCelleCi)}
              onClick={choisirCelleCi}
            >
              <circle cx={x} cy={y} r={3} fill="#375b74" />
              <text x={x + 5} y={y - 5} fontSize={10} fill="#263c49" {...HALO}>
                {localite.name}
              </text>
            </g>
          );
        })}
      </g>
    </g>
  );
}

function NomsAdminCarte({ noms, transform }: { noms: readonly NomAdmin[]; transform: string | undefined }) {
  return (
    <g clipPath={CLIP} role="group" aria-label="Noms administratifs vérifiés par pack" className="sigNomsAdmin">
      <g {...enTransformation(transform)}>
        {noms.map(({ etiquette, x, y }, rang) => {
          const couleur = etiquette.level === 1 ? '#753b0d' : '#163c55';
          return (
            <text
              key={rang}
              x={x}
              y={y}
              textAnchor="middle"
              dominantBaseline="middle"
              fontSize={etiquette.level === 1 ? 12 : 10}
              fontWeight={etiquette.level === 1 ? 'bold' : 'normal'}
              fill={couleur}
              style={{ WebkitTextFillColor: couleur }}
              {...HALO}
            >
              {etiquette.name}
            </text>
          );
        })}
      </g>
    </g>
  );
}

/** The grid and the two axis notes. */
function DecorCarte() {
  return (
    <>
      <g stroke="#d1ded6" strokeWidth={1}>
        {GRILLE_X.map((x) => (
          <line key={`x${x}`} x1={x} y1={20} x2={x} y2={410} />
        ))}
        {GRILLE_Y.map((y) => (
          <line key={`y${y}`} x1={20} y1={y} x2={880} y2={y} />
        ))}
      </g>
      <text x={22} y={27} fill="#456658" fontSize={13}>
        N ↑
      </text>
      <text x={780} y={408} fill="#456658" fontSize={12}>
        Longitude →
      </text>
    </>
  );
}

interface PropsMarqueurs {
  points: readonly PointParcelle[];
  projection: Projection;
  parcelleChoisie: string | null;
  choisir: (id: string) => void;
  surAppui: SurAppui;
}

function MarqueursParcelles({ points, projection, parcelleChoisie, choisir, surAppui }: PropsMarqueurs) {
  return points.map(({ parcelle, lat, lon }, rang) => {
    const { x, y } = placeMarqueur(projection([lon, lat]));
    const choisie = parcelle.id === parcelleChoisie;
    const choisirCelleCi = () => choisir(parcelle.id);
    return (
      <g
        key={rang}
        role="button"
        tabIndex={0}
        aria-label={`Sélectionner ${parcelle.nom}`}
        className="sigMarqueur"
        onPointerDown={() => surAppui(choisirCelleCi)}
        onClick={choisirCelleCi}
        onKeyDown={(event) => activerAuClavier(event, choisirCelleCi)}
      >
        <circle
          cx={x}
          cy={y}
          r={choisie ? 13 : 10}
          fill={choisie ? '#d87517' : '#087b4a'}
          stroke="#fff"
          strokeWidth={3}
        />
        <text x={x + 14} y={y - 13} fontSize={13} fontWeight="bold" fill="#163b29">
          {enTexte(parcelle.code)}
        </text>
      </g>
    );
  });
}

interface PropsNavigation {
  setVue: Dispatch<SetStateAction<EtatVue>>;
  reinitialiserVue: () => void;
}

function NavigationCarte({ setVue, reinitialiserVue }: PropsNavigation) {
  return (
    <div className="sigNavigation" role="group" aria-label="Commandes de navigation cartographique">
      <button
        type="button"
        className="secondary sigZoom"
        aria-label="Agrandir la carte"
        title="Zoom avant"
        onClick={() => setVue((v) => zoomerDe(v, 1.2))}
      >
        +
      </button>
      <button
        type="button"
        className="secondary sigZoom"
        aria-label="Réduire la carte"
        title="Zoom arrière"
        onClick={() => setVue((v) => zoomerDe(v, 1 / 1.2))}
      >
        −
      </button>
      <button
        type="button"
        className="secondary sigRecentrer"
        aria-label="Recentrer la carte"
        title="Recentrer"
        onClick={reinitialiserVue}
      >
        <SignePosition />
      </button>
    </div>
  );
}
