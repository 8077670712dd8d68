/*
 * Carries an account operation from a screen's controller to the actions and its result back,
 * guarding against a controller deleted meanwhile. The actions are looked up on first use.
 */
#include "account/account_screen_controller.h"

#include "account/account_actions.h"
#include "shell/announcer.h"

#include <QQmlEngine>
#include <QTimer>

namespace kaltor {

AccountActions* AccountScreenController::actions() {
  // While none is found, the lookup is repeated at the next call; a pointer set by setActions()
  // skips it.
  if (!actions_) actions_ = AccountActions::forEngine(qmlEngine(this));
  return actions_;
}

void AccountScreenController::setLoading(bool loading) {
  if (isLoading_ == loading) return;
  isLoading_ = loading;
  emit changed();
}

void AccountScreenController::run(Operation operation, std::function<void(bool)> handle) {
  QPointer<AccountScreenController> self(this);
  auto guarded = [self, handle = std::move(handle)](bool ok) {
    if (self) handle(ok);
  };
  if (AccountActions* a = actions()) {
    operation(*a, std::move(guarded));
    return;
  }
  // Deferred to the event loop, so `handle` does not run inside run() when there are no actions.
  QTimer::singleShot(0, this, [guarded] { guarded(false); });
}

bool AccountScreenController::reportFieldErrors(const QStringList& errors) {
  const QString text = Announcer::sentences(errors);
  if (text.isEmpty()) return false;
  emit spoken(text);
  Announcer::sayFrom(this, text);
  return true;
}

QString AccountScreenController::failureText(const QString& fallback) {
  AccountActions* a = actions();
  const auto text = a ? a->errorMessage() : std::nullopt;
  return text ? *text : fallback;
}

}  // namespace kaltor
