/*
 * Reads commands from standard input, applies them to the sign-in state or the local edits, and
 * answers on standard output. installIfRequested() checks the environment and the origin, then
 * creates a Driver owned by `parent`; a socket notifier wakes it from the event loop, and run()
 * handles one complete line at a time. login and logout answer when their callbacks come, so their
 * replies can follow those of later commands.
 */
#include "account/account_test_hook.h"

#include "account/account_auth_notifier.h"
#include "platform/api_config.h"
#include "platform/log.h"

#include <QPointer>
#include <QSocketNotifier>

#include <unistd.h>
#include <cstdio>
#include <utility>

namespace kaltor::account_test_hook {
namespace {

void reply(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  // A piped stdout is block-buffered, so without the flush the reader would wait for the line.
  std::fflush(stdout);
}

class Driver : public QObject {
 public:
  Driver(AccountAuthNotifier* notifier, LocalEdits edits, QObject* parent)
      : QObject(parent), notifier_(notifier), edits_(std::move(edits)) {
    if (notifier)
      connect(notifier, &AuthNotifier::notice, this,
              [](const QString& text) { reply(QStringLiteral("notice ") + text); });
    auto* notifier_in = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier_in, &QSocketNotifier::activated, this, [this, notifier_in] {
      char buffer[4096];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        // End of input or a read error stops the watching; a descriptor at its end stays readable
        // and would wake the loop without pause.
        notifier_in->setEnabled(false);
        return;
      }
      pending_.append(buffer, n);
      qsizetype end;
      // A read may end inside a line or hold several. After "sta" and then "te\nlogout\n",
      // pending_ yields "state" and "logout"; an unfinished rest waits for the next read.
      while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
        pending_.remove(0, end + 1);
        run(line);
      }
    });
  }

 private:
  void run(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || !notifier_) return;
    const QString command = words.first();
    // The word count is exact, so a password with a blank inside makes at least four words and
    // ends as an unknown command.
    if (command == QLatin1String("login") && words.size() == 3) {
      notifier_->login(words[1], words[2], [n = QPointer(notifier_)](bool ok) {
        reply(ok ? QStringLiteral("login true") : QStringLiteral("login false ") + (n ? n->errorMessage() : QString()));
      });
    } else if (command == QLatin1String("reader-font-size") && words.size() == 2 && edits_.readerFontSize) {
      saved(edits_.readerFontSize(words[1].toDouble()));
    } else if (command == QLatin1String("bookmark") && words.size() == 3 && edits_.bookmark) {
      saved(edits_.bookmark(words[1].toInt(), words[2].toInt()));
    } else if (command == QLatin1String("collection") && words.size() >= 2 && edits_.collection) {
      // Everything after the first word is the name, so "collection Morning Duas" passes "Morning
      // Duas".
      saved(edits_.collection(line.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty)));
    } else if (command == QLatin1String("state")) {
      reply(QStringLiteral("state ") + (notifier_->isAuthenticated() ? QLatin1Char('1') : QLatin1Char('0')));
    } else if (command == QLatin1String("logout")) {
      notifier_->logout([] { reply(QStringLiteral("logout done")); });
    } else {
      reply(QStringLiteral("unknown command"));
    }
  }

  static void saved(bool ok) { reply(ok ? QStringLiteral("saved true") : QStringLiteral("saved false")); }

  QPointer<AccountAuthNotifier> notifier_;
  LocalEdits edits_;
  QByteArray pending_;
};

}  // namespace

bool installIfRequested(const ApiConfig& config, AccountAuthNotifier* notifier, LocalEdits edits, QObject* parent) {
  if (qEnvironmentVariable("KALTOR_ACCOUNT_TEST_HOOK") != QLatin1String("1")) return false;
  if (!config.overridden || !ApiConfig::isLoopbackHttpOrigin(config.origin)) {
    logWarning(QStringLiteral("KALTOR_ACCOUNT_TEST_HOOK ignored: it needs a loopback account origin"));
    return false;
  }
  new Driver(notifier, std::move(edits), parent);
  logInfo(QStringLiteral("Account test hook reading commands from standard input"));
  return true;
}

}  // namespace kaltor::account_test_hook
