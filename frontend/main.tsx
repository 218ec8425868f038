import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './app/styles.css';
import { VueApplication } from './app/VueApplication';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <VueApplication />
    </StrictMode>,
  );
}
