// The application's debug log: one logging category, "kaltor", and helpers.
// Failure lines read "<Class>.<operation> error: <error>". Never pass secrets
// (tokens, passwords, stored user data) to these functions.
#pragma once

#include <QLoggingCategory>
#include <QString>

namespace kaltor {

Q_DECLARE_LOGGING_CATEGORY(lcKaltor)

void logInfo(const QString& message);
void logWarning(const QString& message);
void logError(const QString& message);

// "<operation> error: <error>", where `operation` is "<Class>.<operation>",
// for example "PreferenceStore.write".
QString errorLine(const QString& operation, const QString& error);

// Logs errorLine(operation, error) as a warning.
void logOperationError(const QString& operation, const QString& error);

}  // namespace kaltor
