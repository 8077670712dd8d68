// The application's debug log: the general category "kaltor" (used by the
// helpers below), the categories of the areas that log directly with
// qCWarning/qCInfo ("kaltor.<area>"), and helpers.
// Failure lines read "<Class>.<operation> error: <error>". Never pass secrets
// (tokens, passwords, stored user data) to these functions.
#pragma once

#include <QLoggingCategory>
#include <QString>

namespace kaltor {

Q_DECLARE_LOGGING_CATEGORY(lcKaltor)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcShell)

void logInfo(const QString& message);
void logWarning(const QString& message);
void logError(const QString& message);

// "<operation> error: <error>", where `operation` is "<Class>.<operation>",
// for example "PreferenceStore.write".
QString errorLine(const QString& operation, const QString& error);

// Logs errorLine(operation, error) as a warning.
void logOperationError(const QString& operation, const QString& error);

}  // namespace kaltor
