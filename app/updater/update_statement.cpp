/*
 * Reads and writes the signed installer statement and checks Ed25519 signatures with libsodium.
 * Parsing accepts one fixed layout and validates each value before returning it. It does not look
 * at the signature: parsing and verification are separate calls, and a caller needs both.
 */
#include "updater/update_statement.h"

#include "updater/semantic_version.h"

#include <sodium.h>

#include <QList>
#include <QRegularExpression>

namespace kaltor {
namespace {

// The order is the line order parse() demands and the index into its `values`; text() spells out
// the same keys and must change with it.
constexpr const char* kKeys[] = {"version", "platform", "sha256"};

// The signature file holds the 64-byte detached signature, raw or as base64 text.
std::optional<QByteArray> decodeSignature(const QByteArray& text) {
  // Raw bytes are tested before trimming, since a raw signature may itself end in a whitespace
  // byte. The base64 form is 88 characters with padding, so the two lengths cannot be confused.
  if (text.size() == crypto_sign_BYTES) return text;
  const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
  if (decoded && decoded.decoded.size() == crypto_sign_BYTES) return decoded.decoded;
  return std::nullopt;
}

}  // namespace

std::optional<UpdateStatement> UpdateStatement::parse(QByteArrayView text, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = QStringLiteral("the update statement ") + why;
    return std::nullopt;
  };
  if (!text.endsWith('\n')) return fail(QStringLiteral("does not end with a line feed"));
  // The final line feed is cut first, otherwise the split would yield a fourth, empty line. An
  // extra blank line at the end still makes four and is refused.
  const QList<QByteArray> lines = text.chopped(1).toByteArray().split('\n');
  if (lines.size() != 3) return fail(QStringLiteral("does not have exactly three lines"));
  QString values[3];
  for (int i = 0; i < 3; ++i) {
    const QByteArray prefix = QByteArray(kKeys[i]) + ": ";
    if (!lines[i].startsWith(prefix)) return fail(QStringLiteral("line %1 is not \"%2: ...\"").arg(i + 1).arg(kKeys[i]));
    values[i] = QString::fromUtf8(lines[i].mid(prefix.size()));
  }
  UpdateStatement statement;
  statement.version = values[0];
  statement.platform = values[1];
  if (!SemanticVersion::parse(statement.version)) return fail(QStringLiteral("names no semantic version"));
  static const QRegularExpression platform(QStringLiteral("^[a-z0-9]+$"));
  if (!platform.match(statement.platform).hasMatch()) return fail(QStringLiteral("names no platform"));
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
  if (!hex.match(values[2]).hasMatch()) return fail(QStringLiteral("holds no SHA-256 digest"));
  statement.sha256 = QByteArray::fromHex(values[2].toLatin1());
  return statement;
}

// Digits come out in lower case, though parse() also takes upper case, so the result can differ
// from the text parsed; a signature has to be checked against the received bytes.
QByteArray UpdateStatement::text() const {
  return "version: " + version.toUtf8() + "\nplatform: " + platform.toUtf8() + "\nsha256: " + sha256.toHex() + "\n";
}

bool verifyEd25519(QByteArrayView message, const QByteArray& signatureText, const QByteArray& publicKey) {
  static const bool ready = sodium_init() >= 0;
  // libsodium reads a fixed 32 bytes from the key pointer, so a shorter key must be stopped here.
  if (!ready || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
  const auto signature = decodeSignature(signatureText);
  if (!signature) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->constData()),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     static_cast<unsigned long long>(message.size()),
                                     reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

}  // namespace kaltor
