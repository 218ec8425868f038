import { useState } from 'react';

// Loaded on demand so that each client stays its own small script.
export const chargerClientMiseAJour = () => import('./miseajour/clientMiseAJour');
export const chargerClientProcessus = () => import('./miseajour/clientProcessus');

export function VueApplication() {
  const [pret] = useState(true);
  return pret ? <div className="shell">TIVORO Quorel</div> : null;
}
