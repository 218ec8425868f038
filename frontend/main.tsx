import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './shell/styles.css';
import { VueApplication } from './shell/VueApplication';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <VueApplication />
    </StrictMode>,
  );
}
