// Parse and layout of the longest paragraphs (surah 2, juz 1) and the paint
// of one viewport, with the stand-in MeQuran face at the reader's sizes.
// Layouts are measured with the word shapes kept in memory (warm), with none
// (cold: every distinct word shaped), and read from a file (a new start).
#include "content/surah_catalog.h"
#include "platform/preference_store.h"
#include "quran/quran_screen_controller.h"
#include "quran/verse_layout.h"
#include "quran/verse_text_item.h"

#include "platform/asset_store.h"
#include "platform/font_loader.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "arabic_text/word_shaper.h"

namespace {

using namespace kaltor;

QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "quran_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* instance = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* a = new QGuiApplication(argc, argv);
    FontLoader::loadOnce(QStringLiteral(KALTOR_SOURCE_DIR));
    return a;
  }();
  return *instance;
}

AssetStore& assets() {
  static AssetStore store(QStringLiteral(KALTOR_SOURCE_DIR));
  return store;
}

QString surahText(int number) {
  return assets().loadText(SurahCatalog::byNumber(number)->assetPath).value_or(QString());
}

// Starts the app and reads surah 2; when the text is missing the run is
// marked skipped and the text is empty.
QString surah2(benchmark::State& state) {
  app();
  QString text = surahText(2);
  if (text.isEmpty()) state.SkipWithError("assets/txt missing");
  return text;
}

// The faces of the reader's choices: the stand-in MeQuran face, and Cairo,
// whose words take marks from the faces after it.
QStringList facesOf(int face) {
  if (face == 1) return {QStringLiteral("Cairo"), QStringLiteral("Scheherazade New"), QStringLiteral("Amiri Quran")};
  return {QStringLiteral("Scheherazade New"), QStringLiteral("Amiri Quran"), QStringLiteral("Cairo")};
}

VerseStyle styleAt(int px, int face = 0) {
  VerseStyle s;
  s.font = QFont(facesOf(face).first());
  s.fallbackFamilies = facesOf(face).mid(1);
  s.font.setPixelSize(px);
  s.font.setWeight(QFont::Medium);
  s.markerFont = QFont(QStringLiteral("Inter"));
  s.markerFont.setPixelSize(12);
  s.markerFont.setBold(true);
  return s;
}

// The whole of surah 2 at 26 px in a 688 px column.
void layoutSurah2(VerseLayout& layout, const QString& text, const QSet<int>& bookmarkedVerses) {
  layout.layout(VerseParagraph::compose(parseVerses(text), 0, true, {}), styleAt(26), bookmarkedVerses, 688);
}

// Parse + compose + layout of surah 2 with the shapes kept in memory; args:
// font px, column width.
void BM_OpenSurah2Warm(benchmark::State& state) {
  const QString text = surah2(state);
  if (text.isEmpty()) return;
  const VerseStyle style = styleAt(static_cast<int>(state.range(0)));
  WordShaper shaper;
  {
    VerseLayout warm;
    warm.setShaper(&shaper);
    warm.layout(VerseParagraph::compose(parseVerses(text), 0, true, {}), style, {}, 688);
  }
  const int shapedBefore = shaper.shapedWordCount();
  int lines = 0;
  for (auto _ : state) {
    const QStringList verses = parseVerses(text);
    const auto paragraph = VerseParagraph::compose(verses, 0, true, {});
    VerseLayout layout;
    layout.setShaper(&shaper);
    layout.layout(paragraph, style, {255}, static_cast<qreal>(state.range(1)));
    lines = layout.lineCount();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = lines;
  state.counters["words_shaped"] = shaper.shapedWordCount() - shapedBefore;
}
BENCHMARK(BM_OpenSurah2Warm)->Args({26, 688})->Args({42, 343})->Args({16, 1000})->Unit(benchmark::kMillisecond);

// The same with no shape kept: every distinct word of the surah is shaped;
// args: font px, column width, face (0: the MeQuran stand-in, 1: Cairo).
void BM_OpenSurah2Cold(benchmark::State& state) {
  const QString text = surah2(state);
  if (text.isEmpty()) return;
  const VerseStyle style = styleAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
  state.SetLabel(facesOf(static_cast<int>(state.range(2))).first().toStdString());
  int shaped = 0;
  for (auto _ : state) {
    WordShaper shaper;
    const auto paragraph = VerseParagraph::compose(parseVerses(text), 0, true, {});
    VerseLayout layout;
    layout.setShaper(&shaper);
    layout.layout(paragraph, style, {255}, static_cast<qreal>(state.range(1)));
    shaped = shaper.shapedWordCount();
    benchmark::DoNotOptimize(layout.lineCount());
  }
  state.counters["words_shaped"] = shaped;
}
BENCHMARK(BM_OpenSurah2Cold)->Args({26, 688, 0})->Args({26, 688, 1})->Unit(benchmark::kMillisecond);

// A new start: the shapes read from the file they were saved to, then the
// layout.
void BM_OpenSurah2FromFile(benchmark::State& state) {
  const QString text = surah2(state);
  if (text.isEmpty()) return;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("word_shapes.bin"));
  const VerseStyle style = styleAt(26);
  {
    WordShaper shaper(file);
    VerseLayout layout;
    layout.setShaper(&shaper);
    layout.layout(VerseParagraph::compose(parseVerses(text), 0, true, {}), style, {}, 688);
    shaper.save();
  }
  int shaped = 0;
  for (auto _ : state) {
    WordShaper shaper(file);
    VerseLayout layout;
    layout.setShaper(&shaper);
    layout.layout(VerseParagraph::compose(parseVerses(text), 0, true, {}), style, {255}, 688);
    shaped = shaper.shapedWordCount();
    benchmark::DoNotOptimize(layout.lineCount());
  }
  state.counters["words_shaped"] = shaped;
  state.counters["file_kb"] = static_cast<double>(QFileInfo(file).size()) / 1024;
}
BENCHMARK(BM_OpenSurah2FromFile)->Unit(benchmark::kMillisecond);

// A size change on the open surah: the paragraph laid out again at the next
// size (26 <-> 30), with the shapes it already has.
void BM_SizeChangeSurah2(benchmark::State& state) {
  const QString text = surah2(state);
  if (text.isEmpty()) return;
  WordShaper shaper;
  const auto paragraph = VerseParagraph::compose(parseVerses(text), 0, true, {});
  VerseLayout layout;
  layout.setShaper(&shaper);
  layout.layout(paragraph, styleAt(26), {}, 688);
  const int shapedBefore = shaper.shapedWordCount();
  int size = 26;
  for (auto _ : state) {
    size = size == 26 ? 30 : 26;
    layout.layout(paragraph, styleAt(size), {}, 688);
    benchmark::DoNotOptimize(layout.lineCount());
  }
  state.counters["words_shaped"] = shaper.shapedWordCount() - shapedBefore;
}
BENCHMARK(BM_SizeChangeSurah2)->Unit(benchmark::kMillisecond);

// Parse + layout of every section of juz 1 (surah 1 and surah 2 up to 141).
void BM_OpenJuz1(benchmark::State& state) {
  app();
  const auto sections = SurahCatalog::loadJuzSections(assets(), 1);
  if (!sections) {
    state.SkipWithError("assets/txt missing");
    return;
  }
  const VerseStyle style = styleAt(26);
  for (auto _ : state) {
    for (const JuzSection& s : *sections) {
      const QStringList all = parseVerses(s.text);
      const QStringList verses = all.mid(s.fromVerse - 1, s.toVerse - s.fromVerse + 1);
      VerseLayout layout;
      layout.layout(VerseParagraph::compose(verses, s.fromVerse - 1, true, {}), style, {}, 688);
      benchmark::DoNotOptimize(layout.height());
    }
  }
}
BENCHMARK(BM_OpenJuz1)->Unit(benchmark::kMillisecond);

// One paint of a 688 x 800 viewport in the middle of surah 2.
void BM_PaintViewport(benchmark::State& state) {
  const QString text = surah2(state);
  if (text.isEmpty()) return;
  VerseLayout layout;
  layoutSurah2(layout, text, {5, 6, 7});
  QImage image(688, 800, QImage::Format_ARGB32_Premultiplied);
  const qreal top = layout.height() / 2;
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(0, -top);
    layout.paint(&painter, QRectF(0, top, 688, 800));
  }
}
BENCHMARK(BM_PaintViewport)->Unit(benchmark::kMillisecond);

// One tap: marker hit test in the middle of surah 2.
void BM_MarkerHitTest(benchmark::State& state) {
  const QString text = surah2(state);
  if (text.isEmpty()) return;
  VerseLayout layout;
  layoutSurah2(layout, text, {});
  const qreal y = layout.height() / 2;
  for (auto _ : state) benchmark::DoNotOptimize(layout.markerAt(344, y));
}
BENCHMARK(BM_MarkerHitTest)->Unit(benchmark::kMicrosecond);

// A tap on a verse marker in the middle of surah 2 (26 px, 688 x 800 view):
// the hit test, the bookmark toggle the page makes in answer and what the
// paragraph then does before the next frame (target: under 5 ms). Also
// reported: the layouts and tile paints per tap.
void BM_BookmarkTapSurah2(benchmark::State& state) {
  const QString text = surah2(state);
  if (text.isEmpty()) return;
  VerseTextItem item;
  item.setWidth(688);
  item.setFont(styleAt(26).font);
  item.setMarkerFont(styleAt(26).markerFont);
  item.setSurahNumber(2);
  item.setVerses(parseVerses(text));
  item.finishLayout();
  const qreal top = item.verseLayout().height() / 2;
  item.setViewportY(top);
  item.setViewportHeight(800);
  item.updateTiles();
  QObject::connect(&item, &VerseTextItem::markerTapped, &item, [&item](int, int verse) {
    QList<int> marked = item.bookmarkedVerses();
    if (marked.contains(verse))
      marked.removeAll(verse);
    else
      marked.append(verse);
    item.setBookmarkedVerses(marked);
  });
  // The middle of the first marker pill below the middle of the view.
  QPointF tap;
  for (const VerseMarker& m : item.verseLayout().paragraph().markers) {
    const QRectF pill = item.verseLayout().markerPill(m);
    if (!pill.isEmpty() && pill.top() > top + 400) {
      tap = pill.center();
      break;
    }
  }
  const int paintsBefore = item.tilePaintCount();
  const int layoutsBefore = item.layoutCount();
  for (auto _ : state) {
    if (!item.tapAt(tap.x(), tap.y())) {
      state.SkipWithError("the tap missed the marker");
      break;
    }
    item.updateTiles();
  }
  state.counters["tiles_per_tap"] =
      benchmark::Counter(item.tilePaintCount() - paintsBefore, benchmark::Counter::kAvgIterations);
  state.counters["layouts_per_tap"] =
      benchmark::Counter(item.layoutCount() - layoutsBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BookmarkTapSurah2)->Unit(benchmark::kMillisecond);

// One keystroke of the surah search: the filter over the index rows made
// once (typing "baq", then clearing the field).
void BM_SurahSearchKeystroke(benchmark::State& state) {
  app();
  SurahIndexFilter filter;
  const QString steps[] = {QStringLiteral("b"), QStringLiteral("ba"), QStringLiteral("baq"), QString()};
  qsizetype i = 0;
  for (auto _ : state) {
    filter.setSearchText(steps[i++ % 4]);
    benchmark::DoNotOptimize(filter.rowCount());
  }
}
BENCHMARK(BM_SurahSearchKeystroke)->Unit(benchmark::kMicrosecond);

// Opening a page through the screen controller: the surah or juz text read
// (cached after the first), parsed into sections and handed to the model.
// args: surah, juz mode.
void BM_OpenPage(benchmark::State& state) {
  app();
  if (surahText(2).isEmpty()) {
    state.SkipWithError("assets/txt missing");
    return;
  }
  QTemporaryDir dir;
  PreferenceStore prefs(dir.filePath(QStringLiteral("shared_preferences.json")));
  prefs.setBool(QStringLiteral("quran_reader_juz_mode"), state.range(1) != 0);
  QuranScreenController controller;
  controller.setServices({&prefs, &assets(), nullptr, nullptr});
  const int surah = static_cast<int>(state.range(0));
  for (auto _ : state) {
    controller.openSurah(surah);
    benchmark::DoNotOptimize(controller.page()->verseCount());
  }
}
BENCHMARK(BM_OpenPage)->Args({2, 0})->Args({2, 1})->Args({78, 1})->Unit(benchmark::kMillisecond);

}  // namespace
