#pragma once
// The script injected at document start into the top frame of the application's own pages. It
// defines the one frozen bridge object of the page; "@TOKEN@" and "@ORIGIN@" are replaced at run
// time. The token proves to the native side that a message comes from this script, which only the
// top frame of the application's origin runs.
#include <string_view>

namespace shell {

inline constexpr std::string_view bridge_script_template = R"JS((() => {
  if (window.location.origin !== '@ORIGIN@' || window !== window.top) return;
  const handler = window.webkit.messageHandlers.quorel;
  const post = handler.postMessage.bind(handler);
  const token = '@TOKEN@';
  const callbacks = new Map();
  let nextCallback = 1;
  const invoke = (name, args = {}) => {
    let message;
    try {
      message = JSON.stringify({ token, name: String(name), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String(error));
    }
    return post(message).then((reply) => {
      const envelope = JSON.parse(reply);
      if (Object.prototype.hasOwnProperty.call(envelope, 'ok')) return envelope.ok;
      throw envelope.err;
    });
  };
  const registerCallback = (callback) => {
    const id = nextCallback++;
    callbacks.set(id, callback);
    return id;
  };
  const unregisterCallback = (id) => {
    callbacks.delete(id);
  };
  Object.defineProperty(window, '__quorel_deliver_@TOKEN@', {
    value: (id, payload) => {
      const callback = callbacks.get(id);
      if (callback) callback(payload);
    },
  });
  Object.defineProperty(window, '__TIVORO_QUOREL__', {
    value: Object.freeze({ invoke, registerCallback, unregisterCallback }),
    enumerable: true,
  });
})();
)JS";

} // namespace shell
