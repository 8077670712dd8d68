// Semantic versions (semver 2.0): parsing and precedence.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kaltor {

struct SemanticVersion {
  quint64 major = 0;
  quint64 minor = 0;
  quint64 patch = 0;
  QStringList preRelease;  // dot-separated identifiers after '-'; empty for a release
  QString build;           // after '+'; ignored for precedence

  // "1.3.3", "2.0.0-rc.1+20"; none for anything that is not a semantic version
  // (missing parts, leading zeros, empty identifiers, stray characters).
  static std::optional<SemanticVersion> parse(const QString& text);
};

// Precedence: negative, zero or positive as a is lower than, equal to or higher
// than b. Build metadata never counts.
int compareVersions(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace kaltor
