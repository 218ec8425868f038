#include "shell/instance_guard.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>

#include "shell/gobject_ptr.hpp"

namespace shell {
namespace {
struct Exchange;
} // namespace

struct InstanceGuard::Impl {
  int lock_fd = -1;
  std::filesystem::path socket_path;
  GObjectPtr<GSocketService> service;
  std::function<void()> present;
  std::atomic<bool> closing{false};
  std::set<Exchange *> exchanges; // requests still being read or answered

  ~Impl();
};

namespace {

using namespace std::chrono_literals;

enum class Answer { presented, closing, none };

Answer ask_running_instance(const std::filesystem::path &socket_path) {
  GObjectPtr<GSocketClient> client(g_socket_client_new());
  g_socket_client_set_timeout(client.get(), 3);
  GObjectPtr<GSocketAddress> address(g_unix_socket_address_new(socket_path.c_str()));
  GObjectPtr<GSocketConnection> connection(
      g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(address.get()), nullptr, nullptr));
  if (!connection)
    return Answer::none;
  GOutputStream *out = g_io_stream_get_output_stream(G_IO_STREAM(connection.get()));
  if (!g_output_stream_write_all(out, "present\n", 8, nullptr, nullptr, nullptr))
    return Answer::none;
  char reply[32] = {};
  gsize read = 0;
  GInputStream *in = g_io_stream_get_input_stream(G_IO_STREAM(connection.get()));
  g_input_stream_read_all(in, reply, sizeof reply - 1, &read, nullptr, nullptr);
  const std::string text(reply, read);
  if (text.starts_with("presented"))
    return Answer::presented;
  if (text.starts_with("closing"))
    return Answer::closing;
  return Answer::none;
}

// A silent peer costs nothing while it waits, but is not kept for ever.
constexpr guint silence_limit_seconds = 10;

// One later instance's request, read and answered with asynchronous streams: a local process that
// connects and says nothing, or too little, never holds up the main loop and the window.
struct Exchange {
  InstanceGuard::Impl *impl; // null once the guard is gone
  GObjectPtr<GSocketConnection> connection;
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  char request[8] = {};
  gsize received = 0;
  guint silence = 0;
};

void finish(Exchange *exchange) {
  if (exchange->silence)
    g_source_remove(exchange->silence);
  if (exchange->impl)
    exchange->impl->exchanges.erase(exchange);
  g_io_stream_close(G_IO_STREAM(exchange->connection.get()), nullptr, nullptr);
  delete exchange;
}

void on_written(GObject *stream, GAsyncResult *result, gpointer data) {
  g_output_stream_write_all_finish(G_OUTPUT_STREAM(stream), result, nullptr, nullptr);
  finish(static_cast<Exchange *>(data));
}

void answer(Exchange *exchange) {
  auto *impl = exchange->impl;
  if (!impl || std::string_view(exchange->request, sizeof exchange->request) != "present\n")
    return finish(exchange);
  const bool closing = impl->closing;
  if (!closing && impl->present)
    impl->present();
  const std::string_view reply = closing ? "closing\n" : "presented\n";
  g_output_stream_write_all_async(
      g_io_stream_get_output_stream(G_IO_STREAM(exchange->connection.get())), reply.data(),
      reply.size(), G_PRIORITY_DEFAULT, exchange->cancellable.get(), on_written, exchange);
}

void read_more(Exchange *exchange);

void on_read(GObject *stream, GAsyncResult *result, gpointer data) {
  auto *exchange = static_cast<Exchange *>(data);
  const gssize read = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, nullptr);
  if (read <= 0) // an error, the end of the stream, or the silence limit
    return finish(exchange);
  exchange->received += static_cast<gsize>(read);
  if (exchange->received < sizeof exchange->request)
    return read_more(exchange);
  answer(exchange);
}

void read_more(Exchange *exchange) {
  g_input_stream_read_async(g_io_stream_get_input_stream(G_IO_STREAM(exchange->connection.get())),
                            exchange->request + exchange->received,
                            sizeof exchange->request - exchange->received, G_PRIORITY_DEFAULT,
                            exchange->cancellable.get(), on_read, exchange);
}

gboolean on_incoming(GSocketService *, GSocketConnection *connection, GObject *, gpointer data) {
  auto *impl = static_cast<InstanceGuard::Impl *>(data);
  auto *exchange = new Exchange{
      impl, GObjectPtr<GSocketConnection>(G_SOCKET_CONNECTION(g_object_ref(connection)))};
  impl->exchanges.insert(exchange);
  exchange->silence = g_timeout_add_seconds(
      silence_limit_seconds,
      [](gpointer data) -> gboolean {
        auto *exchange = static_cast<Exchange *>(data);
        exchange->silence = 0;
        g_cancellable_cancel(exchange->cancellable.get()); // the pending step ends the exchange
        return G_SOURCE_REMOVE;
      },
      exchange);
  read_more(exchange);
  return TRUE;
}

} // namespace

InstanceGuard::Impl::~Impl() {
  if (service)
    g_socket_service_stop(service.get());
  // Their pending steps end on the main loop, without the guard.
  for (auto *exchange : exchanges) {
    exchange->impl = nullptr;
    g_cancellable_cancel(exchange->cancellable.get());
  }
  if (lock_fd >= 0) {
    std::error_code ignored;
    std::filesystem::remove(socket_path, ignored);
    close(lock_fd); // releases the lock
  }
}

InstanceGuard::InstanceGuard(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
InstanceGuard::~InstanceGuard() = default;

std::unique_ptr<InstanceGuard> InstanceGuard::acquire(const std::filesystem::path &folder,
                                                      Outcome &outcome) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  auto impl = std::make_unique<Impl>();
  impl->socket_path = folder / "instance.sock";
  impl->lock_fd = open((folder / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (impl->lock_fd < 0) {
    // Without a lock file there is no way to tell; opening is still safer than refusing to start.
    outcome = Outcome::primary;
    return std::unique_ptr<InstanceGuard>(new InstanceGuard(std::move(impl)));
  }
  // A restart after an update starts the new program before the old one has ended: wait for it
  // while it says it is closing, and give a starting instance a moment to answer.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  auto unanswered = 0;
  while (true) {
    if (flock(impl->lock_fd, LOCK_EX | LOCK_NB) == 0) {
      outcome = Outcome::primary;
      return std::unique_ptr<InstanceGuard>(new InstanceGuard(std::move(impl)));
    }
    const auto answer = ask_running_instance(impl->socket_path);
    if (answer == Answer::presented) {
      outcome = Outcome::presented;
      break;
    }
    if (answer == Answer::none && ++unanswered > 50) {
      outcome = Outcome::busy;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      outcome = Outcome::busy;
      break;
    }
    std::this_thread::sleep_for(100ms);
  }
  close(impl->lock_fd);
  impl->lock_fd = -1;
  return nullptr;
}

void InstanceGuard::listen(std::function<void()> present) {
  impl_->present = std::move(present);
  std::error_code ignored;
  // We hold the lock: a socket file left here belongs to an instance that has ended.
  std::filesystem::remove(impl_->socket_path, ignored);
  impl_->service.reset(g_socket_service_new());
  GObjectPtr<GSocketAddress> address(g_unix_socket_address_new(impl_->socket_path.c_str()));
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(impl_->service.get()), address.get(),
                                     G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr,
                                     nullptr, nullptr)) {
    impl_->service.reset();
    return; // later instances will find the lock taken and no answer: they still do not open
  }
  g_signal_connect(impl_->service.get(), "incoming", G_CALLBACK(on_incoming), impl_.get());
  g_socket_service_start(impl_->service.get());
}

void InstanceGuard::mark_closing() { impl_->closing = true; }

} // namespace shell
