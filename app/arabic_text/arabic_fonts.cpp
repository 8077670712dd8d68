/*
 * Maps the ids of the selectable Arabic fonts to family names, and builds and measures fonts. The
 * constructor fills `families_` with built-in names; loadManifest and setFamily may replace them,
 * but only with non-empty names under the known ids, so family() has an answer for any id. font()
 * and fallbackFamilies() go through family() and see a replacement at their next call. inkRect and
 * drawsText work on the font they are given and use none of this state.
 */
#include "arabic_text/arabic_fonts.h"
#include "platform/log.h"

#include "shell/engine_singleton.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QJSEngine>
#include <QQmlEngine>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kaltor {

namespace {
struct Option {
  const char* id;
  const char* label;
  const char* family;
};
constexpr Option kOptions[] = {
    {"me_quran", "Me Quran", "MeQuran"},
    {"amiri_quran", "Amiri Quran", "Amiri Quran"},
    {"cairo", "Cairo", "Cairo"},
    {"amiri", "Amiri", "Amiri"},
};
}  // namespace

ArabicFonts::ArabicFonts(QObject* parent) : QObject(parent) {
  for (const Option& o : kOptions) {
    families_.insert(QString::fromLatin1(o.id), QString::fromLatin1(o.family));
    options_.append(new ArabicFontOption(QString::fromLatin1(o.id), QString::fromLatin1(o.label), this));
  }
}

ArabicFonts* ArabicFonts::create(QQmlEngine* qml, QJSEngine*) {
  // Made on first use, with the choices' families from the bundled fonts'
  // manifest of the engine's assets.
  return engineSingleton<ArabicFonts>(qml, [](AppRoot& root) {
    auto* fonts = new ArabicFonts(&root);
    if (!root.assetsPath().isEmpty())
      fonts->loadManifest(QDir(root.assetsPath()).filePath(QStringLiteral("assets/fonts/manifest.json")));
    return fonts;
  });
}

QStringList ArabicFonts::optionIds() {
  QStringList out;
  for (const Option& o : kOptions) out << QString::fromLatin1(o.id);
  return out;
}

bool ArabicFonts::loadManifest(const QString& manifestPath) {
  QFile file(manifestPath);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  const auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_array()) {
    qCWarning(lcShell) << "ArabicFonts: the font manifest is not a list:" << manifestPath;
    return false;
  }
  // A family outside this list is taken as the `me_quran` font, whatever its name, and the last
  // such entry wins. Inter and Material Icons are listed so that they are skipped rather than
  // taken for it.
  const QStringList known = {QStringLiteral("Inter"), QStringLiteral("Amiri"), QStringLiteral("Amiri Quran"),
                             QStringLiteral("Cairo"), QStringLiteral("Material Icons")};
  for (const auto& entry : json) {
    if (!entry.is_object()) continue;
    auto it = entry.find("family");
    if (it == entry.end() || !it->is_string()) continue;
    const QString family = QString::fromStdString(it->get<std::string>());
    if (family.isEmpty()) continue;
    if (family == QLatin1String("Amiri Quran"))
      families_[QStringLiteral("amiri_quran")] = family;
    else if (family == QLatin1String("Amiri"))
      families_[QStringLiteral("amiri")] = family;
    else if (family == QLatin1String("Cairo"))
      families_[QStringLiteral("cairo")] = family;
    else if (!known.contains(family))
      families_[QStringLiteral("me_quran")] = family;
  }
  return true;
}

void ArabicFonts::setFamily(const QString& id, const QString& family) {
  if (optionIds().contains(id) && !family.isEmpty()) families_[id] = family;
}

QString ArabicFonts::family(const QString& id) const {
  auto it = families_.constFind(id);
  if (it != families_.constEnd()) return *it;
  // An unknown id gets the first option's family, as label() gives it the first option's label.
  return families_.value(QStringLiteral("me_quran"));
}

QString ArabicFonts::label(const QString& id) const {
  for (const Option& o : kOptions) {
    if (id == QLatin1String(o.id)) return QString::fromLatin1(o.label);
  }
  return QString::fromLatin1(kOptions[0].label);
}

QFont ArabicFonts::font(const QString& id, double pixelSize, int weight) const {
  QFont f(family(id));
  // Qt needs a pixel size above zero: 0.4 rounds to 0 and becomes 1, while 17.5 becomes 18.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  return f;
}

// The default's family comes first, then the others in the order of `kOptions`, without the chosen
// one and without repeats. For `amiri` with the built-in names that leaves MeQuran, Amiri Quran
// and Cairo, the default's in front if it is among them.
QStringList ArabicFonts::fallbackFamilies(const QString& id) const {
  const QString chosen = family(id);
  QStringList out;
  const auto add = [&](const QString& f) {
    if (f != chosen && !out.contains(f)) out.append(f);
  };
  add(family(defaultId()));
  for (const Option& o : kOptions) add(family(QString::fromLatin1(o.id)));
  return out;
}

namespace {

// The ink of the text laid out on one line at the top (y = 0), marks
// included, and the line's ascent.
std::pair<QRectF, qreal> inkOnOneLine(const QFont& font, const QString& text) {
  if (text.isEmpty()) return {};
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // One column per UTF-16 unit gives the line room for the whole text, so no width breaks it.
  line.setNumColumns(static_cast<int>(text.size()));
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  QRectF ink;
  for (const QGlyphRun& run : line.glyphRuns()) {
    // Each run has its own raw font, since Qt may take some glyphs from a fallback font, and a
    // glyph index means nothing in another font.
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype g = 0; g < glyphs.size(); ++g) {
      const QRectF box = raw.boundingRect(glyphs[g]);
      // Glyphs without ink, such as spaces, have an empty box. The box is relative to the glyph's
      // origin; the position moves it to the line's coordinates.
      if (!box.isEmpty()) ink |= box.translated(positions[g]);
    }
  }
  return {ink, line.ascent()};
}

}  // namespace

QRectF ArabicFonts::inkRect(const QFont& font, const QString& text) { return inkOnOneLine(font, text).first; }

bool ArabicFonts::drawsText(const QFont& font, const QString& text) {
  QSet<char32_t> wanted;
  for (const char32_t cp : text.toUcs4()) {
    // Spaces and format characters such as the zero-width joiner are not required of the font;
    // text of nothing else counts as drawn.
    if (QChar::isSpace(cp) || QChar::category(cp) == QChar::Other_Format) continue;
    wanted.insert(cp);
  }
  if (wanted.isEmpty()) return true;
  const QRawFont raw = QRawFont::fromFont(font);
  // Qt puts another font in place of a missing family, so the name is compared before the
  // characters are looked up.
  if (!raw.isValid() || raw.familyName() != font.family()) return false;
  return std::all_of(wanted.cbegin(), wanted.cend(), [&raw](char32_t cp) { return raw.supportsCharacter(cp); });
}

}  // namespace kaltor
