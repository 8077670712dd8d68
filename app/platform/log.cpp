/*
 * Defines the log categories and the message helpers, which write to the general one; operation
 * failures are formatted by errorLine and logged as warnings.
 */
#include "platform/log.h"

namespace kaltor {

Q_LOGGING_CATEGORY(lcKaltor, "kaltor")
Q_LOGGING_CATEGORY(lcApp, "kaltor.app")
Q_LOGGING_CATEGORY(lcPlatform, "kaltor.platform")
Q_LOGGING_CATEGORY(lcShell, "kaltor.shell")

void logInfo(const QString& message) { qCInfo(lcKaltor).noquote() << message; }

// Without noquote() the QString would be printed in quotes with special characters escaped.
void logWarning(const QString& message) { qCWarning(lcKaltor).noquote() << message; }

void logError(const QString& message) { qCCritical(lcKaltor).noquote() << message; }

QString errorLine(const QString& operation, const QString& error) {
  return operation + QStringLiteral(" error: ") + error;
}

void logOperationError(const QString& operation, const QString& error) { logWarning(errorLine(operation, error)); }

}  // namespace kaltor
