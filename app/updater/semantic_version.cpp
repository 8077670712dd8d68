/*
 * Turns version text into its parts and ranks two of them, refusing malformed text instead of
 * guessing. Parsing strips the text from the right, build part first, then pre-release, until
 * three plain numbers remain. Comparison relies on what parsing let through: numeric identifiers
 * without leading zeros can be ranked by length before their digits are compared.
 */
#include "updater/semantic_version.h"

#include <QRegularExpression>

namespace kaltor {
namespace {

bool isNumeric(const QString& id) {
  if (id.isEmpty()) return false;
  for (QChar c : id) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

// "0" passes and "01" does not. A number above 18446744073709551615 fails the conversion, so the
// whole version is refused instead of wrapping round.
std::optional<quint64> parseNumber(const QString& text) {
  if (!isNumeric(text) || (text.size() > 1 && text.startsWith(u'0'))) return std::nullopt;
  bool ok = false;
  const quint64 value = text.toULongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

bool validIdentifiers(const QStringList& ids, bool forbidLeadingZero) {
  static const QRegularExpression allowed(QStringLiteral("^[0-9A-Za-z-]+$"));
  for (const QString& id : ids) {
    if (!allowed.match(id).hasMatch()) return false;
    if (forbidLeadingZero && isNumeric(id) && id.size() > 1 && id.startsWith(u'0')) return false;
  }
  return true;
}

int compareIdentifiers(const QString& a, const QString& b) {
  const bool an = isNumeric(a);
  const bool bn = isNumeric(b);
  if (an && bn) {
    // Numeric identifiers compare by value; without leading zeros, a longer one is larger.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return QString::compare(a, b);
  }
  if (an != bn) return an ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
  const int c = QString::compare(a, b, Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::optional<SemanticVersion> SemanticVersion::parse(const QString& text) {
  QString rest = text;
  SemanticVersion v;
  // The build part goes first because it may contain hyphens: in "1.0.0+a-b" the hyphen must not
  // start a pre-release. "2.0.0-rc.1+20" leaves "2.0.0-rc.1", then "2.0.0".
  if (const qsizetype plus = rest.indexOf(u'+'); plus >= 0) {
    v.build = rest.mid(plus + 1);
    rest.truncate(plus);
    if (!validIdentifiers(v.build.split(u'.'), false)) return std::nullopt;
  }
  if (const qsizetype dash = rest.indexOf(u'-'); dash >= 0) {
    v.preRelease = rest.mid(dash + 1).split(u'.');
    rest.truncate(dash);
    // Splitting an empty string gives one empty identifier, so "1.0.0-" is refused here.
    if (!validIdentifiers(v.preRelease, true)) return std::nullopt;
  }
  const QStringList core = rest.split(u'.');
  if (core.size() != 3) return std::nullopt;
  const auto major = parseNumber(core[0]);
  const auto minor = parseNumber(core[1]);
  const auto patch = parseNumber(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

int compareVersions(const SemanticVersion& a, const SemanticVersion& b) {
  for (auto [x, y] : {std::pair{a.major, b.major}, std::pair{a.minor, b.minor}, std::pair{a.patch, b.patch}}) {
    if (x != y) return x < y ? -1 : 1;
  }
  // A pre-release ranks below the release of the same numbers.
  if (a.preRelease.isEmpty() || b.preRelease.isEmpty()) {
    if (a.preRelease.isEmpty() == b.preRelease.isEmpty()) return 0;
    return a.preRelease.isEmpty() ? 1 : -1;
  }
  const qsizetype n = std::min(a.preRelease.size(), b.preRelease.size());
  for (qsizetype i = 0; i < n; ++i) {
    if (const int c = compareIdentifiers(a.preRelease[i], b.preRelease[i]); c != 0) return c;
  }
  // With equal leading identifiers the longer list ranks higher: "1.0.0-rc" is below "1.0.0-rc.1".
  if (a.preRelease.size() == b.preRelease.size()) return 0;
  return a.preRelease.size() < b.preRelease.size() ? -1 : 1;
}

}  // namespace kaltor
