/*
 * Carries SIGTERM and SIGINT from handler context to a plain function call on the event loop.
 * Takes are counted: the first installs the handlers and the last release restores the saved ones,
 * while the socket pair and its notifier stay for later takes. The application object must exist
 * before the first take, since it becomes the notifier's parent.
 */
#include "termination_signals.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ui {

#if defined(Q_OS_UNIX)
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The socket pair: the handler writes to [1], the notifier reads [0]. Made
// once and kept for the life of the process.
int pair[2] = {-1, -1};
int takers = 0;
void (*callback)() = nullptr;
struct sigaction previous[2];

void onSignalArrived(int) {
  // The write may change errno, which the interrupted code might be about to read.
  const int saved = errno;
  const char byte = 1;
  // Non-blocking: when the pipe is full a wake-up is already pending.
  [[maybe_unused]] const ssize_t written = ::write(pair[1], &byte, 1);
  errno = saved;
}

bool makeNotifier() {
  if (pair[0] >= 0) return true;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
    qWarning("Cannot watch for SIGTERM and SIGINT: socketpair failed (errno %d)", errno);
    return false;
  }
  auto* notifier = new QSocketNotifier(pair[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char bytes[64];
    // Drains everything, so signals that arrive close together can end in one call; being
    // non-blocking, the last read fails instead of hanging.
    while (::read(pair[0], bytes, sizeof bytes) > 0) {
    }
    // A byte may still be waiting after the last release; it must not reach the callback.
    if (takers > 0 && callback) callback();
  });
  return true;
}

}  // namespace

void takeTerminationSignals(void (*onSignal)()) {
  // A nested take only raises the count: the first taker's function stays in force.
  if (takers++ > 0) return;
  callback = onSignal;
  if (!makeNotifier()) return;
  struct sigaction action {};
  action.sa_handler = &onSignalArrived;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &action, &previous[i]);
}

void releaseTerminationSignals() {
  if (takers == 0 || --takers > 0) return;
  // Without a socket pair no handler was installed, so there is nothing saved to put back.
  if (pair[0] < 0) return;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
}

#else

void takeTerminationSignals(void (*)()) {}
void releaseTerminationSignals() {}

#endif

}  // namespace ui
