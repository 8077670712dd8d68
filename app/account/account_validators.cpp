/*
 * Checks the account forms' fields by value alone, without shared state. The tests run from the
 * general to the particular, so an empty field gets its own message and the first failure decides
 * the text.
 */
#include "account/account_validators.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kaltor {

QString validateEmailField(const QString& text) {
  if (text.isEmpty()) return QCoreApplication::translate("AccountValidators", "Please enter your email");
  // Explicit ASCII classes: \w must not take letters of other scripts, and
  // \z (not $) so that a final line break does not pass.
  static const QRegularExpression pattern(
      QStringLiteral(R"(\A[A-Za-z0-9_.\-]+@([A-Za-z0-9_\-]+\.)+[A-Za-z0-9_\-]{2,4}\z)"));
  // The last label is bounded by \z: an address ending in ".info" passes with four characters, one
  // ending in ".museum" fails with six. A "+" before the "@" fails as well.
  if (!pattern.match(text).hasMatch())
    return QCoreApplication::translate("AccountValidators", "Please enter a valid email");
  return {};
}

QString validateSignInPassword(const QString& text) {
  if (text.isEmpty()) return QCoreApplication::translate("AccountValidators", "Please enter your password");
  if (text.size() < 6)
    return QCoreApplication::translate("AccountValidators", "Password must be at least 6 characters");
  return {};
}

QString validateNewPassword(const QString& text, const QString& emptyMessage) {
  // `emptyMessage` must have text, since an empty result means that the value passes.
  if (text.isEmpty()) return emptyMessage;
  if (text.size() < 8)
    return QCoreApplication::translate("AccountValidators", "Password must be at least 8 characters");
  bool lower = false, upper = false, digit = false;
  // Letters outside a-z and A-Z count for the length but meet none of the three conditions.
  // "abcdefg1" has its 8 characters and still fails for want of an upper-case letter.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    lower = lower || (u >= 'a' && u <= 'z');
    upper = upper || (u >= 'A' && u <= 'Z');
    digit = digit || (u >= '0' && u <= '9');
  }
  if (!lower || !upper || !digit)
    return QCoreApplication::translate("AccountValidators", "Password must contain uppercase, lowercase, and number");
  return {};
}

QString validatePasswordConfirmation(const QString& text, const QString& password, const QString& emptyMessage) {
  if (text.isEmpty()) return emptyMessage;
  if (text != password) return QCoreApplication::translate("AccountValidators", "Passwords do not match");
  return {};
}

QString validateFullName(const QString& text) {
  if (text.isEmpty()) return QCoreApplication::translate("AccountValidators", "Please enter your full name");
  if (text.size() < 2) return QCoreApplication::translate("AccountValidators", "Name must be at least 2 characters");
  return {};
}

}  // namespace kaltor
