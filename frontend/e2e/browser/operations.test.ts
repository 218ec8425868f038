// The six operations screens as a user clicks through them, in headless Chromium against the built
// page: each register's create, edit and delete with what lands in local storage, the refusals,
// a write refused by storage, the local day of the forms, and unreadable registers left alone.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSuite, openModule, readStored, refuseWrites } from './harness';

const suite = browserSuite();

async function avecPage(stockage: Record<string, unknown>, essai: (page: Page) => Promise<void>) {
  await essai((await suite.open(stockage)).page);
}

const lu = async (page: Page, cle: string) => JSON.parse((await readStored(page, cle)) ?? 'null');
/** The status lines stay until the next action: waiting for the whole text is waiting for a lasting state. */
const message = (page: Page, texte: string) => page.getByText(texte, { exact: true }).waitFor();
const ligne = (page: Page, texte: string) => page.getByRole('row').filter({ hasText: texte });
const colonne = (page: Page, rang: number) => page.locator(`tbody tr td:nth-child(${rang})`).allTextContents();
const chiffres = (page: Page) => page.locator('.compactStats article strong').allTextContents();

/**
 * The control of the label whose own text is `libelle`. A label's accessible name also holds the
 * chosen option of a list it wraps ("État Disponible"), so fields are found by the label's text.
 */
const champ = (page: Page, libelle: string) =>
  page.locator(
    `xpath=//label[normalize-space(text()[1])="${libelle}"]//*[self::input or self::select or self::textarea]`,
  );

/** Fills labelled fields in order; a list takes its option, any other control its text. */
async function remplir(page: Page, champs: Record<string, string>) {
  for (const [libelle, valeur] of Object.entries(champs)) {
    const controle = champ(page, libelle);
    if ((await controle.evaluate((e) => e.tagName)) === 'SELECT') await controle.selectOption(valeur);
    else await controle.fill(valeur);
  }
}

describe('trainings', () => {
  const CLE = 'tivoro-formations-v1';
  const s1 = {
    id: 's1',
    theme: 'Irrigation',
    formateur: 'Awa',
    lieu: 'Dosso',
    dateDebut: '2026-03-02',
    dateFin: '2026-03-04',
    statut: 'En cours',
  };

  it('refuses, creates, edits in place, deletes after the panel, and survives a refused write', async () => {
    await avecPage({ [CLE]: [s1] }, async (page) => {
      await openModule(page, 'Formations');
      expect(await colonne(page, 4)).toEqual(['02/03/2026']);
      const saisie = {
        'Thème *': 'Compostage',
        'Formateur *': 'Ibrahim',
        'Lieu *': 'Kollo',
        'Date de début *': '2026-04-10',
        'Date de fin *': '2026-04-09',
      };
      const enregistrer = () => page.getByRole('button', { name: '+ Enregistrer la session' }).click();
      await remplir(page, { ...saisie, 'Thème *': '   ' });
      await enregistrer();
      await message(page, 'Veuillez renseigner tous les champs obligatoires.');
      await remplir(page, saisie);
      await enregistrer();
      await message(page, 'Les dates de formation sont invalides.');
      expect(await lu(page, CLE)).toEqual([s1]);

      await remplir(page, { 'Date de fin *': '2026-04-10', Statut: 'Terminée' });
      await enregistrer();
      await message(page, 'Session enregistrée avec succès.');
      const [, nouvelle] = await lu(page, CLE);
      expect(Object.keys(nouvelle)).toEqual(['id', 'theme', 'formateur', 'lieu', 'dateDebut', 'dateFin', 'statut']);
      expect(nouvelle).toMatchObject({ theme: 'Compostage', dateDebut: '2026-04-10', dateFin: '2026-04-10' });
      expect(await champ(page, 'Date de début *').inputValue()).toBe('');
      expect(await champ(page, 'Date de fin *').inputValue()).toBe('');

      await ligne(page, 'Irrigation').getByRole('button', { name: 'Modifier' }).click();
      await remplir(page, { 'Thème *': 'Irrigation au goutte-à-goutte' });
      await page.getByRole('button', { name: 'Enregistrer les modifications' }).click();
      await message(page, 'Session modifiée avec succès.');
      expect((await lu(page, CLE)).map((s: { id: string; theme: string }) => [s.id, s.theme])).toEqual([
        ['s1', 'Irrigation au goutte-à-goutte'],
        [nouvelle.id, 'Compostage'],
      ]);

      await ligne(page, 'Compostage').getByRole('button', { name: 'Supprimer' }).click();
      const panneau = page.getByRole('alertdialog', { name: 'Confirmer la suppression' });
      await panneau.getByText('Supprimer définitivement la formation « Compostage » ?').waitFor();
      await panneau.getByRole('button', { name: 'Confirmer la suppression' }).click();
      await message(page, 'Session supprimée avec succès.');
      expect(await lu(page, CLE)).toHaveLength(1);

      const avant = await readStored(page, CLE);
      await refuseWrites(page, CLE);
      await remplir(page, { ...saisie, 'Date de fin *': '2026-04-11' });
      await enregistrer();
      await message(page, "Erreur : impossible d'enregistrer la session.");
      expect(await readStored(page, CLE)).toBe(avant);
      expect(await colonne(page, 1)).toEqual(['Irrigation au goutte-à-goutte']);
    });
  });
});

describe('quality checks', () => {
  const CLE = 'tivoro-qualite-v1';
  const controle = (id: string, produitLot: string, resultat: string, date = '2026-01-05') => ({
    id,
    date,
    produitLot,
    resultat,
    observations: '',
  });
  const minuscule = controle('q5', 'Oignon', 'conforme');
  const sansObservations = { id: 'q6', date: '2026-01-05', produitLot: 'Riz', resultat: 'Conforme' };

  it('counts only the checks it can show, keeps the others in their places, edits and deletes in the row', async () => {
    const stockes = [
      controle('q1', 'Mil', 'Conforme'),
      minuscule,
      controle('q2', 'Sorgho', 'Non conforme'),
      sansObservations,
      controle('q3', 'Maïs', 'À vérifier'),
      controle('q4', 'Niébé', 'À vérifier', '2026-1-5'),
    ];
    await avecPage({ [CLE]: stockes }, async (page) => {
      await openModule(page, 'Qualité');
      expect(await chiffres(page)).toEqual(['4', '1', '1', '2']);
      expect(await colonne(page, 1)).toEqual(['05/01/2026', '05/01/2026', '05/01/2026', '2026-1-5']);

      await remplir(page, { 'Produit / Lot': '   ' });
      await page.getByRole('button', { name: 'Enregistrer le contrôle' }).click();
      await message(page, "Renseignez la date et le produit / lot avant d'enregistrer.");
      expect(await lu(page, CLE)).toEqual(stockes);

      await remplir(page, { 'Produit / Lot': 'Arachide – Lot 3', 'Résultat du contrôle': 'Non conforme' });
      await page.getByRole('button', { name: 'Enregistrer le contrôle' }).click();
      await message(page, 'Contrôle qualité enregistré avec succès.');
      let liste = await lu(page, CLE);
      expect(liste.slice(0, 6)).toEqual(stockes);
      expect(Object.keys(liste[6])).toEqual(['id', 'date', 'produitLot', 'resultat', 'observations']);
      expect(await chiffres(page)).toEqual(['5', '1', '2', '2']);

      await ligne(page, 'Sorgho').getByRole('button', { name: 'Modifier' }).click();
      await message(page, 'Modification en cours : ajustez les champs, puis enregistrez.');
      await remplir(page, { 'Résultat du contrôle': 'Conforme', Observations: 'Séché au soleil' });
      await page.getByRole('button', { name: 'Enregistrer les modifications' }).click();
      await message(page, 'Contrôle qualité modifié avec succès.');
      liste = await lu(page, CLE);
      expect(liste[2]).toEqual({ ...controle('q2', 'Sorgho', 'Conforme'), observations: 'Séché au soleil' });

      await ligne(page, 'Maïs').getByRole('button', { name: 'Supprimer' }).click();
      await ligne(page, 'Maïs').getByText('Confirmer la suppression ?').waitFor();
      await ligne(page, 'Maïs').getByRole('button', { name: 'Confirmer' }).click();
      await message(page, 'Contrôle qualité supprimé avec succès.');
      liste = await lu(page, CLE);
      expect(liste.map((c: { id: string }) => c.id).slice(0, 5)).toEqual(['q1', 'q5', 'q2', 'q6', 'q4']);
      expect(liste[1]).toEqual(minuscule);
      expect(liste[3]).toEqual(sansObservations);

      const avant = await readStored(page, CLE);
      await refuseWrites(page, CLE);
      await remplir(page, { 'Produit / Lot': 'Gombo' });
      await page.getByRole('button', { name: 'Enregistrer le contrôle' }).click();
      await message(page, "Enregistrement impossible. Vérifiez l'espace de stockage disponible.");
      expect(await readStored(page, CLE)).toBe(avant);
      expect(await colonne(page, 2)).toEqual(['Mil', 'Sorgho', 'Niébé', 'Arachide – Lot 3']);
    });
  });
});

describe('deliveries', () => {
  const CLE = 'tivoro-logistique-v1';
  const livraison = (id: string, reference: string, statut: string) => ({
    date: '2026-02-01',
    reference,
    produit: 'Maïs',
    quantite: '',
    origine: '',
    destination: 'Marché central',
    transporteur: '',
    statut,
    observations: '',
    id,
  });

  it('shows "— → Marché central", counts a cancelled delivery only in the total, creates, edits, deletes', async () => {
    await avecPage(
      { [CLE]: [livraison('l1', 'BL-1', 'Planifiée'), livraison('l2', 'BL-2', 'Annulée')] },
      async (page) => {
        await openModule(page, 'Logistique');
        expect(await colonne(page, 4)).toEqual(['— → Marché central', '— → Marché central']);
        expect(await chiffres(page)).toEqual(['2', '1', '0', '0']);

        await remplir(page, { 'Référence / Bon de livraison': 'BL-3', 'Produit transporté': 'Mil', Destination: '  ' });
        await page.getByRole('button', { name: 'Enregistrer la livraison' }).click();
        await message(page, 'Veuillez renseigner la date, la référence, le produit et la destination.');
        expect(await lu(page, CLE)).toHaveLength(2);

        await remplir(page, {
          Destination: 'Niamey',
          'Lieu de départ': 'Kollo',
          'Quantité et unité': '2 500 kg',
          'Statut de livraison': 'En cours',
        });
        await page.getByRole('button', { name: 'Enregistrer la livraison' }).click();
        await message(page, 'Livraison enregistrée avec succès.');
        const [, , nouvelle] = await lu(page, CLE);
        expect(Object.keys(nouvelle)).toEqual(Object.keys(livraison('', '', '')));
        expect(nouvelle).toMatchObject({ reference: 'BL-3', produit: 'Mil', quantite: '2 500 kg', statut: 'En cours' });
        expect(await chiffres(page)).toEqual(['3', '1', '1', '0']);
        expect(await champ(page, 'Statut de livraison').inputValue()).toBe('Planifiée');

        await ligne(page, 'BL-1').getByRole('button', { name: 'Modifier' }).click();
        await message(page, 'Modification en cours : enregistrez ou annulez vos changements.');
        await remplir(page, { 'Statut de livraison': 'Livrée' });
        await page.getByRole('button', { name: 'Enregistrer les modifications' }).click();
        await message(page, 'Livraison modifiée avec succès.');
        expect((await lu(page, CLE))[0]).toEqual(livraison('l1', 'BL-1', 'Livrée'));

        await ligne(page, 'BL-2').getByRole('button', { name: 'Supprimer' }).click();
        await ligne(page, 'BL-2').getByRole('button', { name: 'Confirmer' }).click();
        await message(page, 'Livraison supprimée.');
        expect((await lu(page, CLE)).map((l: { id: string }) => l.id)).toEqual(['l1', nouvelle.id]);

        const avant = await readStored(page, CLE);
        await refuseWrites(page, CLE);
        await ligne(page, 'BL-3').getByRole('button', { name: 'Supprimer' }).click();
        await ligne(page, 'BL-3').getByRole('button', { name: 'Confirmer' }).click();
        await message(page, "La suppression n'a pas pu être enregistrée.");
        expect(await readStored(page, CLE)).toBe(avant);
        expect(await colonne(page, 2)).toEqual(['BL-1', 'BL-3']);
      },
    );
  });
});

describe('processing lots', () => {
  const CLE = 'tivoro-transformation-v1';
  const lot = (id: string, reference: string, quantiteEntree: string, quantiteSortie: string) => ({
    date: '2026-04-01',
    reference,
    matiere: 'Mangue fraîche',
    produitFini: 'Mangue séchée',
    quantiteEntree,
    quantiteSortie,
    unite: 'kg',
    atelier: '',
    responsable: '',
    statut: 'En cours',
    observations: '',
    id,
  });
  const stockes = [
    lot('t1', 'TR-1', '3', '2'),
    lot('t2', 'TR-2', '100', '120'),
    lot('t3', 'TR-3', '200', ''),
    lot('t4', 'TR-4', '', '5'),
  ];

  it('shows the yields, refuses bad quantities, stores them as typed with the new lot first, edits and deletes', async () => {
    await avecPage({ [CLE]: stockes }, async (page) => {
      await openModule(page, 'Transformation');
      expect(await colonne(page, 6)).toEqual(['66,67 %', '120 %', '0 %', '—']);
      const saisie = { 'Référence du lot': 'TR-5', 'Matière première': 'Arachide', 'Produit fini': 'Huile' };
      for (const [champ, valeur, attendu] of [
        ['Quantité entrante', '12abc', 'La quantité entrante doit être un nombre positif ou nul.'],
        ['Quantité sortante', '-3', 'La quantité sortante doit être un nombre positif ou nul.'],
      ]) {
        await remplir(page, { ...saisie, 'Quantité entrante': '', 'Quantité sortante': '', [champ]: valeur });
        await page.getByRole('button', { name: 'Enregistrer le lot' }).click();
        await message(page, attendu);
      }
      expect(await lu(page, CLE)).toEqual(stockes);

      await remplir(page, { ...saisie, 'Quantité entrante': '1 000,5', 'Quantité sortante': '0' });
      expect(await champ(page, 'Rendement indicatif').inputValue()).toBe('0 %');
      await page.getByRole('button', { name: 'Enregistrer le lot' }).click();
      await message(page, 'Lot de transformation enregistré avec succès.');
      const [nouveau] = await lu(page, CLE);
      expect(Object.keys(nouveau)).toEqual(Object.keys(lot('', '', '', '')));
      expect(nouveau).toMatchObject({ reference: 'TR-5', quantiteEntree: '1 000,5', quantiteSortie: '0' });
      expect(await colonne(page, 2)).toEqual(['TR-5', 'TR-1', 'TR-2', 'TR-3', 'TR-4']);

      await remplir(page, { ...saisie, 'Référence du lot': 'TR-6', 'Quantité entrante': '   ' });
      await page.getByRole('button', { name: 'Enregistrer le lot' }).click();
      await message(page, 'Lot de transformation enregistré avec succès.');
      expect((await lu(page, CLE))[0].quantiteEntree).toBe('   ');

      await ligne(page, 'TR-2').getByRole('button', { name: 'Modifier' }).click();
      await remplir(page, { Statut: 'Terminée' });
      await page.getByRole('button', { name: 'Enregistrer les modifications' }).click();
      await message(page, 'Lot modifié avec succès.');
      expect((await lu(page, CLE))[3]).toEqual({ ...lot('t2', 'TR-2', '100', '120'), statut: 'Terminée' });

      await ligne(page, 'TR-6').getByRole('button', { name: 'Supprimer' }).click();
      await ligne(page, 'TR-6').getByRole('button', { name: 'Confirmer' }).click();
      await message(page, 'Lot supprimé.');
      expect((await lu(page, CLE)).map((l: { reference: string }) => l.reference)).toEqual([
        'TR-5',
        'TR-1',
        'TR-2',
        'TR-3',
        'TR-4',
      ]);

      const avant = await readStored(page, CLE);
      await refuseWrites(page, CLE);
      await remplir(page, saisie);
      await page.getByRole('button', { name: 'Enregistrer le lot' }).click();
      await message(page, "Impossible d'enregistrer localement. Vérifiez l'espace disponible.");
      expect(await readStored(page, CLE)).toBe(avant);
      expect(await colonne(page, 2)).toHaveLength(5);
    });
  });
});

describe('staff and attendance', () => {
  const PERSONNEL = 'tivoro-rh-phase19-test-v1';
  const PRESENCES = 'tivoro-rh-presences-phase19-test-v1';
  const fiche = (matricule: unknown, nom: string) => ({
    matricule,
    nom,
    fonction: 'Tractoriste',
    affectation: '',
    telephone: '',
    statut: 'Actif',
  });
  const orpheline = { code: 'p0', matricule: 'MAT-77', date: '2026-05-01', statut: 'Présent', observation: '' };

  it('refuses a duplicate number, saves and edits sheets, and keeps one attendance row per person and day', async () => {
    await avecPage(
      { [PERSONNEL]: [fiche('MAT-01', 'Awa Issa'), fiche(42, 'Ali Garba')], [PRESENCES]: [orpheline] },
      async (page) => {
        await openModule(page, 'Ressources humaines');
        const historique = page.locator('.panel', {
          has: page.getByRole('heading', { name: 'Historique des présences' }),
        });
        await historique.getByRole('cell', { name: 'Employé non retrouvé' }).waitFor();
        await page.getByRole('cell', { name: '42', exact: true }).waitFor();

        await remplir(page, {
          'Matricule *': ' mat-01 ',
          'Nom complet *': 'Moussa',
          'Fonction / Poste *': 'Chauffeur',
        });
        await page.getByRole('button', { name: "Enregistrer l'employé" }).click();
        await message(page, 'Ce matricule existe déjà. Utilisez le matricule officiel de cet autre employé.');
        await remplir(page, {
          'Matricule *': 'MAT-02',
          'Nom complet *': '',
          'Date de début': '2026-02-02',
          'Date de fin': '2026-02-01',
        });
        await page.getByRole('button', { name: "Enregistrer l'employé" }).click();
        await message(page, 'Renseignez le matricule, le nom complet et la fonction.');
        expect(await lu(page, PERSONNEL)).toHaveLength(2);

        await remplir(page, { 'Nom complet *': 'Moussa Sani', 'Date de fin': '2026-02-02' });
        await page.getByRole('button', { name: "Enregistrer l'employé" }).click();
        await page.getByRole('cell', { name: 'MAT-02', exact: true }).waitFor();
        const [, , nouvelle] = await lu(page, PERSONNEL);
        expect(Object.keys(nouvelle)).toEqual([
          'matricule',
          'nom',
          'fonction',
          'affectation',
          'telephone',
          'statut',
          'typeContrat',
          'dateDebut',
          'dateFin',
        ]);

        await ligne(page, 'Ali Garba').getByRole('button', { name: 'Modifier' }).click();
        expect(await champ(page, 'Matricule *').isDisabled()).toBe(true);
        await remplir(page, { Statut: 'En congé' });
        await page.getByRole('button', { name: 'Enregistrer les modifications' }).click();
        await page.getByRole('heading', { name: 'Nouvelle fiche du personnel' }).waitFor();
        expect((await lu(page, PERSONNEL))[1]).toMatchObject({ matricule: 42, nom: 'Ali Garba', statut: 'En congé' });

        await remplir(page, { Employé: '42', Date: '2026-05-01', Présence: 'Absent' });
        await page.getByRole('button', { name: 'Enregistrer la présence' }).click();
        await historique.getByRole('cell', { name: 'Ali Garba' }).waitFor();
        await remplir(page, { Présence: 'Congé' });
        await page.getByRole('button', { name: 'Enregistrer la présence' }).click();
        await message(page, 'Une présence existe déjà pour cet employé à cette date.');
        const journal = await lu(page, PRESENCES);
        expect(journal).toHaveLength(2);
        expect(journal[1]).toMatchObject({ matricule: 42, date: '2026-05-01', statut: 'Absent' });

        await historique
          .getByRole('row')
          .filter({ hasText: 'MAT-77' })
          .getByRole('button', { name: 'Supprimer' })
          .click();
        await historique.getByRole('button', { name: 'Confirmer la suppression' }).click();
        await historique.getByRole('cell', { name: 'Employé non retrouvé' }).waitFor({ state: 'detached' });
        expect(await lu(page, PRESENCES)).toEqual([journal[1]]);

        const avant = await readStored(page, PERSONNEL);
        await refuseWrites(page, PERSONNEL);
        await remplir(page, { 'Matricule *': 'MAT-03', 'Nom complet *': 'Hawa', 'Fonction / Poste *': 'Gardienne' });
        await page.getByRole('button', { name: "Enregistrer l'employé" }).click();
        await message(page, "Enregistrement impossible. Vérifiez l'espace de stockage disponible.");
        expect(await readStored(page, PERSONNEL)).toBe(avant);
        expect(await page.getByRole('cell', { name: 'MAT-03' }).count()).toBe(0);
      },
    );
  });
});

describe('equipment and maintenance', () => {
  const PARC = 'tivoro-equipements-phase18-v1';
  const JOURNAL = 'tivoro-equipements-maintenance-phase18-v1';

  it('numbers EQP-0001 and MNT-0001, finds "EQP-0001 Tracteur", and leaves a broken machine broken', async () => {
    await avecPage({}, async (page) => {
      await openModule(page, 'Équipements');
      for (const [nom, categorie, etat] of [
        ['Tracteur', 'Mécanisation', 'En panne'],
        ['Pompe', 'Irrigation', 'Disponible'],
      ]) {
        await remplir(page, { "Nom de l'équipement *": nom, 'Catégorie *': categorie, État: etat });
        await page.getByRole('button', { name: "+ Ajouter l'équipement" }).click();
        await page.getByRole('cell', { name: nom, exact: true }).waitFor();
      }
      expect(await lu(page, PARC)).toEqual([
        { code: 'EQP-0001', nom: 'Tracteur', categorie: 'Mécanisation', etat: 'En panne', affectation: '' },
        { code: 'EQP-0002', nom: 'Pompe', categorie: 'Irrigation', etat: 'Disponible', affectation: '' },
      ]);

      await page.getByLabel('Rechercher un équipement').fill('EQP-0001 Tracteur');
      await page.getByText('1 résultat(s)', { exact: true }).waitFor();
      await page.getByLabel('Rechercher un équipement').fill('');

      await remplir(page, {
        'Équipement *': 'EQP-0001',
        'Date de maintenance *': '2026-06-02',
        Statut: 'En cours',
        'Description *': 'Embrayage',
      });
      await page.getByRole('button', { name: 'Enregistrer la maintenance' }).click();
      await message(page, 'Maintenance enregistrée.');
      await remplir(page, { Statut: 'Terminée', 'Description *': 'Pneus' });
      await page.getByRole('button', { name: 'Enregistrer la maintenance' }).click();
      await page.getByRole('cell', { name: 'MNT-0002' }).waitFor();
      expect(await lu(page, JOURNAL)).toEqual([
        {
          code: 'MNT-0001',
          equipementCode: 'EQP-0001',
          date: '2026-06-02',
          description: 'Embrayage',
          statut: 'En cours',
        },
        { code: 'MNT-0002', equipementCode: 'EQP-0001', date: '2026-06-02', description: 'Pneus', statut: 'Terminée' },
      ]);
      expect((await lu(page, PARC))[0].etat).toBe('En panne');
      const indicateurs = page.getByRole('group', { name: 'Indicateurs du parc' });
      expect(await indicateurs.locator('strong').allTextContents()).toEqual(['2', '1', '0', '1', '1']);

      await ligne(page, 'Pompe').getByRole('button', { name: 'Modifier' }).click();
      await page.getByRole('heading', { name: "Modifier l'équipement EQP-0002" }).waitFor();
      await remplir(page, { État: 'En service', Affectation: 'Kollo' });
      await page.getByRole('button', { name: 'Enregistrer les modifications' }).click();
      await message(page, 'Équipement modifié.');
      expect((await lu(page, PARC))[1]).toEqual({
        code: 'EQP-0002',
        nom: 'Pompe',
        categorie: 'Irrigation',
        etat: 'En service',
        affectation: 'Kollo',
      });

      const avant = await readStored(page, PARC);
      await refuseWrites(page, PARC);
      await remplir(page, { "Nom de l'équipement *": 'Semoir', 'Catégorie *': 'Semis' });
      await page.getByRole('button', { name: "+ Ajouter l'équipement" }).click();
      await message(page, "Erreur d'enregistrement.");
      expect(await readStored(page, PARC)).toBe(avant);
      expect(await page.getByRole('cell', { name: 'Semoir' }).count()).toBe(0);
    });
  });
});

describe('every operations screen', () => {
  it('starts its date fields on the local day where it differs from the UTC one', async () => {
    // 23:30 in UTC is already 00:30 the next day in Niamey.
    const { page } = await suite.open(
      {},
      {
        context: { timezoneId: 'Africa/Niamey' },
        beforeLoad: (page) => page.clock.setFixedTime(new Date('2026-03-10T23:30:00Z')),
      },
    );
    for (const [module, libelle] of [
      ['Qualité', 'Date du contrôle'],
      ['Logistique', 'Date de livraison'],
      ['Transformation', 'Date de production'],
    ]) {
      await openModule(page, module);
      expect(await champ(page, libelle).inputValue(), module).toBe('2026-03-11');
    }
  });

  it('leaves a register holding "{oops" byte for byte after a refused save, and after a reload', async () => {
    const CLES = [
      'tivoro-formations-v1',
      'tivoro-qualite-v1',
      'tivoro-logistique-v1',
      'tivoro-transformation-v1',
      'tivoro-rh-presences-phase19-test-v1',
      'tivoro-equipements-phase18-v1',
    ];
    const employe = {
      matricule: 'MAT-01',
      nom: 'Awa',
      fonction: 'Chauffeur',
      affectation: '',
      telephone: '',
      statut: 'Actif',
    };
    const stockage = {
      ...Object.fromEntries(CLES.map((cle) => [cle, '{oops'])),
      'tivoro-rh-phase19-test-v1': [employe],
    };
    await avecPage(stockage, async (page) => {
      const ILLISIBLE = 'Registre illisible : modification refusée pour protéger les données enregistrées.';
      const essais: [string, Record<string, string>, string][] = [
        [
          'Formations',
          {
            'Thème *': 'T',
            'Formateur *': 'F',
            'Lieu *': 'L',
            'Date de début *': '2026-01-01',
            'Date de fin *': '2026-01-01',
          },
          '+ Enregistrer la session',
        ],
        ['Qualité', { 'Produit / Lot': 'Mil' }, 'Enregistrer le contrôle'],
        [
          'Logistique',
          { 'Référence / Bon de livraison': 'BL', 'Produit transporté': 'Mil', Destination: 'Dosso' },
          'Enregistrer la livraison',
        ],
        [
          'Transformation',
          { 'Référence du lot': 'TR', 'Matière première': 'M', 'Produit fini': 'P' },
          'Enregistrer le lot',
        ],
        ['Ressources humaines', { Employé: 'MAT-01', Date: '2026-05-01' }, 'Enregistrer la présence'],
        ['Équipements', { "Nom de l'équipement *": 'Tracteur', 'Catégorie *': 'Méca' }, "+ Ajouter l'équipement"],
      ];
      for (const [module, champs, bouton] of essais) {
        await openModule(page, module);
        await remplir(page, champs);
        await page.getByRole('button', { name: bouton }).click();
        await message(page, ILLISIBLE);
      }
      for (const cle of CLES) expect(await readStored(page, cle), cle).toBe('{oops');
      await page.reload();
      await openModule(page, 'Formations');
      await page.getByText('Aucune session de formation enregistrée.').waitFor();
      for (const cle of CLES) expect(await readStored(page, cle), cle).toBe('{oops');
    });
  });
});
