// Producer search benchmark: 5,000 producers in local storage, the time from a keystroke in the
// producers' search field to the rendered table, in headless Chromium against the built front end.
//
//   node bench/producers-search.mjs     (uses $QUOREL_DIST, else dist/)
//
// Two figures per keystroke, both measured inside the page from the keydown event:
//   - "table à jour": the table's rows replaced and laid out, read by forcing a layout as soon as
//     the input event has been handled (React renders it synchronously);
//   - "image affichée": the next frame has been produced (first task after the next animation
//     frame); this one includes painting and rasterising, in software in headless Chromium.
// Prints figures only; it passes or fails nothing.
import { serveDist } from './toolkit.mjs';
import { CLE_PRODUCTEURS, MESURER_FRAPPES, producteurs, statistiques } from './producteurs.mjs';

const NOMBRE_PRODUCTEURS = 5000;
const TOURS = 5;
const REQUETES = ['issa', 'pro-12', 'dosso'];

const ms = (v) => `${v.toFixed(1)} ms`;

async function main() {
  const site = await serveDist();
  const navigateur = await site.browser();
  try {
    const contexte = await navigateur.newContext({ viewport: { width: 1440, height: 900 } });
    const registre = JSON.stringify(producteurs(NOMBRE_PRODUCTEURS));
    await contexte.addInitScript(
      ([cle, texte]) => {
        if (!localStorage.getItem(cle)) localStorage.setItem(cle, texte);
      },
      [CLE_PRODUCTEURS, registre],
    );
    const page = await contexte.newPage();
    await page.goto(site.url);
    await page
      .getByRole('navigation', { name: 'Modules TIVORO' })
      .getByRole('button', { name: /^\S+ Producteurs / })
      .click();
    const recherche = page.getByPlaceholder('Rechercher par nom, code, téléphone, commune…');
    await recherche.click();
    await page.evaluate(MESURER_FRAPPES);
    // One keystroke at a time: the next key waits until the previous one has been measured.
    const frapper = async (touche) => {
      const avant = await page.evaluate(() => window.__mesures.length);
      await touche();
      await page.waitForFunction((n) => window.__mesures.length > n && window.__mesures[n].image > 0, avant);
    };
    for (let tour = 0; tour < TOURS; tour += 1) {
      for (const requete of REQUETES) {
        for (const touche of requete) await frapper(() => page.keyboard.type(touche));
        for (let i = 0; i < requete.length; i += 1) await frapper(() => page.keyboard.press('Backspace'));
      }
    }
    await page.waitForTimeout(200);
    const mesures = await page.evaluate(() => window.__mesures);
    const etroites = mesures.filter((m) => m.requete !== '');
    const toutes = mesures.filter((m) => m.requete === '');
    console.log(`Recherche des producteurs : ${NOMBRE_PRODUCTEURS} producteurs enregistrés, ${mesures.length} frappes`);
    for (const [titre, lot] of [
      ['requête non vide', etroites],
      ['requête effacée (toutes les lignes)', toutes],
      ['toutes frappes', mesures],
    ]) {
      const lignes = lot.map((m) => m.lignes);
      const table = statistiques(lot.map((m) => m.table));
      const image = statistiques(lot.map((m) => m.image));
      console.log(
        `  ${titre} : ${lot.length} frappes, ${Math.min(...lignes)} à ${Math.max(...lignes)} lignes dessinées`,
      );
      console.log(`    table à jour   : médiane ${ms(table.mediane)}, p95 ${ms(table.p95)}, max ${ms(table.max)}`);
      console.log(`    image affichée : médiane ${ms(image.mediane)}, p95 ${ms(image.p95)}, max ${ms(image.max)}`);
    }
  } finally {
    await site.close();
  }
}

await main();
