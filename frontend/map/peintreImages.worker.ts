// The worker that runs a painter of base-map images.
import { peintre, type MessagePeintre } from './peintreImages';

const traiter = peintre(
  (reponse, transfert) => self.postMessage(reponse, { transfer: transfert }),
  (largeur, hauteur) => {
    const toile = new OffscreenCanvas(largeur, hauteur);
    // On the processor: software GL paints thousands of small shapes far slower.
    const contexte = toile.getContext('2d', { willReadFrequently: true });
    return contexte && { contexte, finir: () => toile.transferToImageBitmap() };
  },
  (suite) => setTimeout(suite, 0),
);

self.onmessage = (evenement: MessageEvent<MessagePeintre>) => traiter(evenement.data);
