// Shapes every word of the surahs in each Arabic face the reader offers, as
// the reader lays them out, and writes them for the application to ship
// (see arabic_text/bundled_word_shapes.h): one file per face chain and a manifest
// with each file's size and SHA-256. Run by the build:
//
//   bundle_word_shapes <assets root> <output folder>
//
// The assets root holds assets/fonts and assets/txt. The output folder's
// earlier files are replaced.
#include "arabic_text/arabic_fonts.h"
#include "arabic_text/bundled_word_shapes.h"
#include "arabic_text/word_shaper.h"
#include "content/surah_catalog.h"
#include "platform/asset_store.h"
#include "platform/atomic_file.h"
#include "platform/font_loader.h"
#include "quran/verse_layout.h"
#include "quran/verse_paragraph.h"

#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

using namespace kaltor;

namespace {
// Shipped files: readable by every user of the installed program.
constexpr QFileDevice::Permissions kShippedFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: bundle_word_shapes <assets root> <output folder>\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  QDir out(QString::fromLocal8Bit(argv[2]));
  FontLoader fonts(root);
  fonts.load();
  if (!fonts.refusedFiles().isEmpty() || fonts.loadedFiles().isEmpty()) {
    std::fprintf(stderr, "bundle_word_shapes: the bundled fonts could not all be loaded\n");
    return 1;
  }
  ArabicFonts arabic(nullptr);
  arabic.loadManifest(QDir(root).filePath(QString::fromLatin1(FontLoader::kManifestPath)));

  AssetStore assets(root);
  QList<VerseParagraph> paragraphs;
  for (const SurahInfo& surah : SurahCatalog::all()) {
    const auto text = SurahCatalog::loadSurahText(assets, surah.assetPath);
    if (!text) {
      std::fprintf(stderr, "bundle_word_shapes: cannot read %s\n", qPrintable(surah.assetPath));
      return 1;
    }
    paragraphs.append(VerseParagraph::compose(parseVerses(*text), 0, false, {}));
  }

  if (!out.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "bundle_word_shapes: cannot make %s\n", qPrintable(out.path()));
    return 1;
  }
  for (const QString& old : out.entryList({QStringLiteral("*.bin"), QString::fromLatin1(BundledWordShapes::kManifestName)},
                                          QDir::Files)) {
    out.remove(old);
  }
  nlohmann::ordered_json manifest = nlohmann::ordered_json::array();
  for (const QString& id : ArabicFonts::optionIds()) {
    // The reader's text in this face, as its pages set it.
    WordShaper shaper;
    VerseStyle style;
    style.font = arabic.font(id, 26);
    style.fallbackFamilies = arabic.fallbackFamilies(id);
    for (const VerseParagraph& paragraph : paragraphs) {
      VerseLayout layout;
      layout.setShaper(&shaper);
      layout.layout(paragraph, style, {}, 600);
    }
    const auto chain = shaper.chain(QStringList{style.font.family()} + style.fallbackFamilies, style.font.weight());
    const auto words = shaper.keptShapes(*chain);
    if (!chain->isValid() || words.empty()) {
      std::fprintf(stderr, "bundle_word_shapes: no shapes for the face %s\n", qPrintable(id));
      return 1;
    }
    const QString name = BundledWordShapes::fileName(chain->key);
    const QByteArray bytes = BundledWordShapes::encode(chain->key, words);
    if (const auto failure = writeFileAtomically(out.filePath(name), bytes, kShippedFile, false)) {
      std::fprintf(stderr, "bundle_word_shapes: %s: %s\n", qPrintable(name), qPrintable(*failure));
      return 1;
    }
    manifest.push_back({{"file", name.toStdString()},
                        {"face", id.toStdString()},
                        {"sha256", QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString()},
                        {"size", bytes.size()}});
  }
  const std::string text = manifest.dump(2) + '\n';
  if (const auto failure = writeFileAtomically(out.filePath(QString::fromLatin1(BundledWordShapes::kManifestName)),
                                               text, kShippedFile, false)) {
    std::fprintf(stderr, "bundle_word_shapes: manifest: %s\n", qPrintable(*failure));
    return 1;
  }
  return 0;
}
