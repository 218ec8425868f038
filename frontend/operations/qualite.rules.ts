import { aDesTextes, estParmi } from '../data/champs';
import { RESULTATS_CONTROLE, type ControleQualite } from '../data/typesOperations';
import type { Teinte } from '../kit/Badge';

export type FormulaireControle = Omit<ControleQualite, 'id'>;

/** The form of a new check, dated `aujourdhui` (the local day). */
export function controleVide(aujourdhui: string): FormulaireControle {
  return { date: aujourdhui, produitLot: '', resultat: 'À vérifier', observations: '' };
}

/** A stored check the screen shows and counts: its four texts, and a result among the three, as written. */
export function estControleQualite(element: unknown): element is ControleQualite {
  return (
    aDesTextes(element, ['id', 'date', 'produitLot', 'observations']) && estParmi(element.resultat, RESULTATS_CONTROLE)
  );
}

export function refusControle(formulaire: FormulaireControle): string | null {
  return !formulaire.date || !formulaire.produitLot.trim()
    ? "Renseignez la date et le produit / lot avant d'enregistrer."
    : null;
}

/** The stored check, rebuilt from the five fields only. */
export function controleDepuisFormulaire(formulaire: FormulaireControle, id: string): ControleQualite {
  return {
    id,
    date: formulaire.date,
    produitLot: formulaire.produitLot.trim(),
    resultat: formulaire.resultat,
    observations: formulaire.observations.trim(),
  };
}

export function formulaireDeControle(controle: ControleQualite): FormulaireControle {
  const { date, produitLot, resultat, observations } = controle;
  return { date, produitLot, resultat, observations };
}

export function compteursQualite(controles: readonly ControleQualite[]) {
  const nombre = (resultat: string) => controles.filter((c) => c.resultat === resultat).length;
  return {
    total: controles.length,
    conformes: nombre('Conforme'),
    nonConformes: nombre('Non conforme'),
    aVerifier: nombre('À vérifier'),
  };
}

export function teinteResultat(resultat: string): Teinte {
  if (resultat === 'Conforme') return 'vert';
  return resultat === 'Non conforme' ? 'rouge' : 'ambre';
}
