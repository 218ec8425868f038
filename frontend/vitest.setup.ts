import { configure } from '@testing-library/react';

// No test reaches the network: fetch refuses unless a test stands a service in with
// vi.stubGlobal('fetch', …), which is undone after each test.
globalThis.fetch = () => Promise.reject(new TypeError('Réseau indisponible pendant les tests'));

// jsdom lays nothing out, so it has no ResizeObserver: one that never reports stands in.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
};

// A screen's asynchronous work (the base-map database, a dialog's reads) can take seconds when
// every core is busy: the finders wait for it as long as a test may run, not for one second.
configure({ asyncUtilTimeout: 20_000 });
