// No test reaches the network: fetch refuses unless a test stands a service in with
// vi.stubGlobal('fetch', …), which is undone after each test.
globalThis.fetch = () => Promise.reject(new TypeError('Réseau indisponible pendant les tests'));

// jsdom lays nothing out, so it has no ResizeObserver: one that never reports stands in.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
};
