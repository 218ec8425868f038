// The equipment screen's state: the fleet register and its form, the maintenance log and its form,
// the search and state filter over the fleet, and the one status line of the screen.
import { useState, type FormEvent } from 'react';
import { CLES } from '../data/registres';
import { useEdition } from '../kit/useEdition';
import { useRegistre } from '../kit/useRegistre';
import {
  compteursParc,
  equipementChoisi,
  equipementComplet,
  equipementsFiltres,
  equipementVide,
  formulaireDeEquipement,
  maintenanceVide,
  nouvelEquipement,
  nouvelleMaintenance,
  valeursEquipement,
  type FormulaireEquipement,
  type FormulaireMaintenance,
} from './equipements.rules';
import { cibleEdition, estFiche, type Fiche } from './registre.rules';

export type EcranEquipements = ReturnType<typeof useEcranEquipements>;

export function useEcranEquipements() {
  const parc = useRegistre(CLES.equipements, estFiche);
  const journal = useRegistre(CLES.maintenances, estFiche);
  const edition = useEdition<Fiche, FormulaireEquipement>(() => equipementVide, 'Tous');
  const maintenance = useEdition<never, FormulaireMaintenance>(() => maintenanceVide);
  const [message, setMessage] = useState('');
  const equipements = parc.liste;
  const maintenances = journal.liste;
  const { formulaire, enEdition } = edition;

  function enregistrerEquipement(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (!equipementComplet(formulaire)) return;
    const suivante =
      enEdition === null
        ? parc.ajouter(nouvelEquipement(formulaire, equipements))
        : parc.remplacer(cibleEdition('code', enEdition), (equipement) => ({
            ...equipement,
            ...valeursEquipement(formulaire),
          }));
    const ecrit = parc.ecrire(suivante, "Erreur d'enregistrement.");
    if (!ecrit.ok) return setMessage(ecrit.error);
    // The state keeps its value after a save: only cancelling an edition sets it back.
    edition.ouvrirNouveau({ ...equipementVide, etat: formulaire.etat });
    setMessage(enEdition === null ? 'Équipement enregistré.' : 'Équipement modifié.');
  }

  function modifierEquipement(equipement: Fiche) {
    edition.ouvrirModification(equipement, formulaireDeEquipement(equipement));
    setMessage('');
    window.scrollTo({ top: 0, behavior: 'smooth' });
  }

  function annulerModification() {
    edition.ouvrirNouveau(equipementVide);
    setMessage('');
  }

  function enregistrerMaintenance(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const saisie = maintenance.formulaire;
    const choisi = equipementChoisi(equipements, saisie.equipementCode);
    if (!choisi || !saisie.date || !saisie.description.trim()) return;
    const record = nouvelleMaintenance(saisie, choisi.code, maintenances);
    // The log is read again just before the write: records stored meanwhile are kept.
    const relu = journal.relire();
    if (!relu.ok) return setMessage(relu.error);
    const ecrit = journal.ecrire([...relu.value, record], "Erreur d'enregistrement de la maintenance.");
    if (!ecrit.ok) return setMessage(ecrit.error);
    maintenance.changer('description', '');
    setMessage('Maintenance enregistrée.');
  }

  return {
    equipements,
    maintenances,
    compteurs: compteursParc(equipements, maintenances),
    affiches: equipementsFiltres(equipements, edition.recherche, edition.filtre),
    edition,
    maintenance,
    message,
    enregistrerEquipement,
    modifierEquipement,
    annulerModification,
    enregistrerMaintenance,
  };
}
