/*
 * Scans the text folder once and returns a lookup that answers from its own copy of the result, so
 * later changes to the folder go unseen.
 */
#include "surah_files.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace kaltor {

MainScreenController::SurahLookup surahFileLookup(const QString& assetsRoot) {
  QHash<int, QString> files;
  const QDir dir(QDir(assetsRoot).filePath(QStringLiteral("assets/txt")));
  static const QRegularExpression name(QStringLiteral("^(\\d{3})_[^/\\\\]+\\.txt$"));
  for (const QString& file : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
    const auto m = name.match(file);
    if (!m.hasMatch()) continue;
    const int number = m.captured(1).toInt();
    // Names come sorted, so of two files with one number the first by name is kept; 000 and 115
    // are left out.
    if (number >= 1 && number <= 114 && !files.contains(number)) files.insert(number, file);
  }
  return [files](int number) -> std::optional<QString> {
    auto it = files.constFind(number);
    if (it == files.constEnd()) return std::nullopt;
    return *it;
  };
}

}  // namespace kaltor
