// Rules of the client register: plain functions, no React, storage or clock.
import { champ, texte } from '../data/champs';
import { estEnregistrement } from '../data/vue';
import { codeClientSuivant } from '../data/codes';
import type { Client } from '../data/typesCommerciaux';
import { failure, success, type Result } from '../data/resultat';

export interface SaisieClient {
  nom: string;
  telephone: string;
  adresse: string;
  observations: string;
}

export const saisieClientVide: Readonly<SaisieClient> = Object.freeze({
  nom: '',
  telephone: '',
  adresse: '',
  observations: '',
});

const minuscules = (valeur: unknown) => texte(valeur).toLocaleLowerCase('fr');

/**
 * The new client put first, or the refusal of the first failed check. Names are unique once both
 * are lower-cased: accents, inner spaces and punctuation still count. Stored elements that are not
 * clients stay in their places.
 */
export function creerClient(
  saisie: SaisieClient,
  clients: readonly Client[],
  id: string,
  maintenant: Date,
): Result<{ client: Client; clients: Client[] }> {
  const nom = saisie.nom.trim();
  if (nom === '') return failure('Nom du client obligatoire');
  const cle = nom.toLocaleLowerCase('fr');
  if (clients.some((client) => minuscules(champ(client, 'nom')) === cle)) {
    return failure('Ce nom de client existe déjà');
  }
  const client: Client = {
    id,
    code: codeClientSuivant(clients),
    nom,
    telephone: saisie.telephone.trim(),
    adresse: saisie.adresse.trim(),
    observations: saisie.observations.trim(),
    createdAt: maintenant.toISOString(),
  };
  return success({ client, clients: [client, ...clients] });
}

/** The clients whose code, name, telephone and address hold the search text (not trimmed). */
export function filtrerClients(clients: readonly Client[], recherche: string): Client[] {
  const cherche = recherche.toLocaleLowerCase('fr');
  return clients.filter(
    (client) =>
      estEnregistrement(client) &&
      [client.code, client.nom, client.telephone, client.adresse]
        .map((valeur) => texte(valeur))
        .join(' ')
        .toLocaleLowerCase('fr')
        .includes(cherche),
  );
}

/** Sales name their client by text only: those whose client text is the name, letter case aside. */
export function ventesAuNom(ventes: readonly unknown[], nom: unknown): number {
  const cle = minuscules(nom);
  if (cle === '') return 0;
  return ventes.filter((vente) => estEnregistrement(vente) && minuscules(vente.client) === cle).length;
}
