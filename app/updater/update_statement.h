// The signed statement that goes with an installer: what it is (the version
// and the platform it installs) and exactly which bytes (their SHA-256).
//
// The service serves it next to the installer as two files:
//   <download_url>.statement      UTF-8 text, exactly three lines, each ending
//                                 in a line feed:
//                                   version: 1.3.4
//                                   platform: windows
//                                   sha256: <64 hex digits of the installer>
//   <download_url>.statement.sig  the Ed25519 signature of the statement's
//                                 bytes, as the 64 raw bytes or as base64
// Signing the statement ties the installer's bytes to the version they
// claim to be, so an older validly signed installer is never taken for a
// newer one.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kaltor {

struct UpdateStatement {
  QString version;    // a semantic version
  QString platform;   // "windows", "linux"
  QByteArray sha256;  // 32 raw bytes

  // The statement from its text; none (with `error` set) for any other
  // form: other lines, another order, a missing final line feed, a version
  // that is not semantic, a digest that is not 64 hex digits.
  static std::optional<UpdateStatement> parse(QByteArrayView text, QString* error);

  // The text of this statement, as the service serves it.
  QByteArray text() const;
};

// True when `signature` (64 raw bytes, or base64 of them) is a valid Ed25519
// signature of `message` by `publicKey` (32 raw bytes).
bool verifyEd25519(QByteArrayView message, const QByteArray& signature, const QByteArray& publicKey);

}  // namespace kaltor
