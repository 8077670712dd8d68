// The account forms' field checks. Each gives the error text to show under
// its field, or an empty text when the value passes. Nothing is trimmed: a
// blank before or after an address makes it invalid.
#pragma once

#include <QString>

namespace kaltor {

// "Please enter your email" / "Please enter a valid email". An address is
// word characters (ASCII letters, digits, "_"), dots and hyphens, "@", one or
// more labels of word characters and hyphens each followed by a dot, and a
// last label of 2 to 4 such characters, up to the very end of the text (a
// trailing line break fails too).
QString validateEmailField(const QString& text);

// The sign-in password: present and at least 6 characters.
QString validateSignInPassword(const QString& text);

// A new password (sign-up and reset): present, at least 8 characters, with
// a lower-case letter a-z, an upper-case letter A-Z and a digit 0-9
// anywhere. `emptyMessage` differs between the two forms.
QString validateNewPassword(const QString& text, const QString& emptyMessage);

// The confirmation of a new password: present and exactly the password.
QString validatePasswordConfirmation(const QString& text, const QString& password, const QString& emptyMessage);

// The sign-up's full name: present and at least 2 characters.
QString validateFullName(const QString& text);

}  // namespace kaltor
