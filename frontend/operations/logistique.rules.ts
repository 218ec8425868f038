import { aDesTextes, estParmi } from '../data/champs';
import { STATUTS_LIVRAISON, type Livraison } from '../data/typesOperations';
import type { Teinte } from '../kit/Badge';

export type FormulaireLivraison = Omit<Livraison, 'id'>;

const CHAMPS_TEXTE = [
  'date',
  'reference',
  'produit',
  'quantite',
  'origine',
  'destination',
  'transporteur',
  'observations',
] as const;

/** The form of a new delivery, dated `aujourdhui` (the local day). */
export function livraisonVide(aujourdhui: string): FormulaireLivraison {
  return {
    date: aujourdhui,
    reference: '',
    produit: '',
    quantite: '',
    origine: '',
    destination: '',
    transporteur: '',
    statut: 'Planifiée',
    observations: '',
  };
}

/** A stored delivery the screen shows and counts: every field a text, a status among the four. */
export function estLivraison(element: unknown): element is Livraison {
  return aDesTextes(element, ['id', ...CHAMPS_TEXTE]) && estParmi(element.statut, STATUTS_LIVRAISON);
}

export function refusLivraison(formulaire: FormulaireLivraison): string | null {
  const { date, reference, produit, destination } = formulaire;
  return !date || !reference.trim() || !produit.trim() || !destination.trim()
    ? 'Veuillez renseigner la date, la référence, le produit et la destination.'
    : null;
}

/** The stored delivery, rebuilt from the nine form fields and its id only. */
export function livraisonDepuisFormulaire(formulaire: FormulaireLivraison, id: string): Livraison {
  return {
    date: formulaire.date,
    reference: formulaire.reference.trim(),
    produit: formulaire.produit.trim(),
    quantite: formulaire.quantite.trim(),
    origine: formulaire.origine.trim(),
    destination: formulaire.destination.trim(),
    transporteur: formulaire.transporteur.trim(),
    statut: formulaire.statut,
    observations: formulaire.observations.trim(),
    id,
  };
}

export function formulaireDeLivraison(livraison: Livraison): FormulaireLivraison {
  const { date, reference, produit, quantite, origine, destination, transporteur, statut, observations } = livraison;
  return { date, reference, produit, quantite, origine, destination, transporteur, statut, observations };
}

export function compteursLivraisons(livraisons: readonly Livraison[]) {
  const nombre = (statut: string) => livraisons.filter((l) => l.statut === statut).length;
  return {
    total: livraisons.length,
    planifiees: nombre('Planifiée'),
    enCours: nombre('En cours'),
    livrees: nombre('Livrée'),
  };
}

export function produitEtQuantite(livraison: Livraison): string {
  return livraison.quantite ? `${livraison.produit} · ${livraison.quantite}` : livraison.produit;
}

export function trajet(livraison: Livraison): string {
  return `${livraison.origine || '—'} → ${livraison.destination}`;
}

export function teinteLivraison(statut: string): Teinte {
  switch (statut) {
    case 'Livrée':
      return 'vert';
    case 'En cours':
      return 'bleu';
    case 'Annulée':
      return 'rouge';
    default:
      return 'ambre';
  }
}
