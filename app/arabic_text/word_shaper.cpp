#include "arabic_text/word_shaper.h"

#include "arabic_text/bundled_word_shapes.h"

#include "platform/atomic_file.h"
#include "platform/log.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QMutex>
#include <QTextLayout>
#include <QTextLine>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace kaltor {

namespace {

constexpr char kMagic[8] = {'K', 'L', 'T', 'W', 'O', 'R', 'D', 'S'};
constexpr int kHeaderSize = 8 + 4 + 8 + 32;
// The most characters shaped in one QTextLayout: HarfBuzz pays for each
// text it shapes, so many words go in one; but where the ink of single
// characters is asked for (bases of marks from other faces), each query
// walks the line's items, which grow with the text.
constexpr int kBatchChars = 4000;
constexpr int kClusterBatchChars = 300;
// The size words are shaped at (Qt's glyph caches serve sizes up to a few
// hundred pixels; positions come in 1/64 px, 1/16384 em here). Shapes are
// kept in font units.
constexpr int kShapingPixels = 256;
// The room between a mark taken from another face and its base letter's
// ink, in ems.
constexpr qreal kMarkGap = 0.06;

bool isMark(char32_t c) {
  const auto category = QChar::category(c);
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

bool isIgnorable(char32_t c) { return QChar::category(c) == QChar::Other_Format; }

bool joins(char32_t c) {
  const auto type = QChar::joiningType(c);
  return type != QChar::Joining_None && type != QChar::Joining_Transparent;
}

// The characters of a word with their UTF-16 indices.
struct Char {
  char32_t code;
  int index;
  int length;
};

QList<Char> charsOf(const QString& word) {
  QList<Char> out;
  out.reserve(word.size());
  for (int i = 0; i < word.size();) {
    const QChar c = word.at(i);
    if (c.isHighSurrogate() && i + 1 < word.size() && word.at(i + 1).isLowSurrogate()) {
      out.append({QChar::surrogateToUcs4(c, word.at(i + 1)), i, 2});
      i += 2;
    } else {
      out.append({c.unicode(), i, 1});
      ++i;
    }
  }
  return out;
}

bool finite(float v) { return std::isfinite(v); }

// SHA-256 over the tables that decide the glyphs and their shapes; worked
// out once per face and process (the face's 'head' table, which holds the
// font file's own checksum, tells faces apart).
QByteArray faceDigest(const QRawFont& raw) {
  static QHash<QByteArray, QByteArray> known;
  const QByteArray face = raw.familyName().toUtf8() + '\n' + raw.styleName().toUtf8() + '\n' +
                          QByteArray::number(raw.weight()) + '\n' + raw.fontTable("head");
  if (auto it = known.constFind(face); it != known.constEnd()) return *it;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const char* tag : {"head", "hhea", "maxp", "cmap", "hmtx", "GDEF", "GSUB", "GPOS", "kern", "glyf", "loca",
                          "CFF ", "CFF2"}) {
    const QByteArray table = raw.fontTable(tag);
    hash.addData(QByteArray(tag, 4));
    hash.addData(QByteArray::number(table.size()));
    hash.addData(table);
  }
  return *known.insert(face, hash.result().toHex());
}

// One text shaped in one face: its glyphs from its left edge and baseline,
// in the face's font units, its advance, and the ink of the clusters asked
// for (by character index).
struct Piece {
  QList<ShapedGlyph> glyphs;
  qreal advance = 0;
  QHash<int, QRectF> clusterInk;
};

struct Request {
  QString text;
  QList<int> clusters;
};

// Glyph ink boxes of one face, each loaded from the font once.
class GlyphBoxes {
 public:
  explicit GlyphBoxes(const QRawFont& raw) : raw_(raw) {}
  QRectF operator()(quint32 glyph) {
    auto it = boxes_.constFind(glyph);
    if (it == boxes_.constEnd()) it = boxes_.insert(glyph, raw_.boundingRect(glyph));
    return *it;
  }

 private:
  QRawFont raw_;
  QHash<quint32, QRectF> boxes_;
};

// Shapes the texts in the face, many in one QTextLayout (one line, the texts
// apart by spaces, which joins and kerns nothing across them).
// Positions come at kShapingPixels per em and are turned into font units
// (`unitsPerEm`); `boxes` are the face's glyph boxes in font units.
QList<Piece> shapeAll(const QFont& font, qreal unitsPerEm, GlyphBoxes& boxes, const QList<Request>& requests) {
  const qreal toUnits = unitsPerEm / kShapingPixels;
  const QList<quint32> spaceGlyph = QRawFont::fromFont(font).glyphIndexesForString(QStringLiteral(" "));
  const quint32 space = spaceGlyph.value(0);
  QList<Piece> out(requests.size());
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  int first = 0;
  while (first < requests.size()) {
    QString text;
    QList<int> starts;
    int last = first;
    int limit = kBatchChars;
    for (; last < requests.size() && (last == first || text.size() + requests[last].text.size() < limit); ++last) {
      if (!requests[last].clusters.isEmpty()) limit = kClusterBatchChars;
      starts.append(static_cast<int>(text.size()));
      text += requests[last].text;
      text += QLatin1Char(' ');
    }
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(static_cast<int>(text.size()));
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal baseline = line.ascent();
    // The line's glyphs in text order: each text's glyphs, then its space's.
    // (Runs come in visual order, their glyphs in text order.)
    QList<QGlyphRun> runs = line.glyphRuns();
    std::sort(runs.begin(), runs.end(), [](const QGlyphRun& a, const QGlyphRun& b) {
      return a.boundingRect().right() > b.boundingRect().right();
    });
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const QGlyphRun& run : runs) {
      glyphs += run.glyphIndexes();
      positions += run.positions();
    }
    const qreal spaceAdvance = line.cursorToX(starts.last() + static_cast<int>(requests[last - 1].text.size())) -
                               line.cursorToX(static_cast<int>(text.size()));
    // Where each text's glyphs end: at its space.
    QList<qsizetype> ends;
    for (qsizetype g = 0; g < glyphs.size() && space != 0; ++g) {
      if (glyphs[g] == space) ends.append(g);
    }
    const bool bySpaces = ends.size() == last - first;
    qsizetype g = 0;
    qreal right = line.cursorToX(0);
    for (int i = first; i < last; ++i) {
      const int from = starts[i - first];
      const int length = static_cast<int>(requests[i].text.size());
      Piece& piece = out[i];
      qreal left = 0;
      if (bySpaces) {
        // Up to the space after the text, whose left edge is the next
        // text's right edge.
        const qsizetype end = ends[i - first];
        left = positions[end].x() + spaceAdvance;
        for (; g < end; ++g) {
          piece.glyphs.append({glyphs[g], static_cast<float>((positions[g].x() - left) * toUnits),
                               static_cast<float>((positions[g].y() - baseline) * toUnits)});
        }
        piece.advance = (right - left) * toUnits;
        right = positions[end].x();
        ++g;
      } else {
        // A text whose glyphs include the space's: asked for one by one.
        left = line.cursorToX(from + length);
        piece.advance = (line.cursorToX(from) - left) * toUnits;
        for (const QGlyphRun& run : line.glyphRuns(from, length)) {
          const QList<quint32> ids = run.glyphIndexes();
          const QList<QPointF> at = run.positions();
          for (qsizetype k = 0; k < ids.size(); ++k) {
            piece.glyphs.append({ids[k], static_cast<float>((at[k].x() - left) * toUnits),
                                 static_cast<float>((at[k].y() - baseline) * toUnits)});
          }
        }
      }
      const qreal x0 = left;
      for (int c : requests[i].clusters) {
        QRectF ink;
        for (const QGlyphRun& run : line.glyphRuns(from + c, 1)) {
          const QList<quint32> ids = run.glyphIndexes();
          const QList<QPointF> at = run.positions();
          for (qsizetype k = 0; k < ids.size(); ++k) {
            const QRectF box = boxes(ids[k]);
            if (!box.isEmpty()) ink |= box.translated((at[k].x() - x0) * toUnits, (at[k].y() - baseline) * toUnits);
          }
        }
        piece.clusterInk.insert(c, ink);
      }
    }
    first = last;
  }
  return out;
}

}  // namespace

quint64 FaceChain::coverage(char32_t c) const {
  auto it = coverage_.constFind(c);
  if (it == coverage_.constEnd()) {
    quint64 bits = 0;
    for (int i = 0; i < faces.size() && i < 64; ++i) {
      if (faces[i].supportsCharacter(c)) bits |= quint64(1) << i;
    }
    it = coverage_.insert(c, bits);
  }
  return *it;
}

int FaceChain::faceFor(char32_t c) const {
  const quint64 bits = coverage(c);
  return bits == 0 ? -1 : std::countr_zero(bits);
}

struct WordShaper::ChainShapes {
  // Defined here, not in the file's anonymous namespace: a member's type
  // must not have internal linkage when this file is built as part of a
  // unity source.
  struct Hash {
    size_t operator()(const QString& s) const noexcept { return qHash(s); }
  };
  std::unordered_map<QString, ShapedWord, Hash> words;
  bool checked = false;  // read from the file, not yet matched with its chain
  // The shipped shapes of the chain (none when there are none), and the
  // words taken from them so far, which the disk file does not keep.
  std::unique_ptr<BundledWordShapes> bundled;
  bool bundledOpened = false;
  std::unordered_map<QString, ShapedWord, Hash> fromBundle;

  // The word's kept shape: made here, read from the disk file or shipped.
  const ShapedWord* find(const QString& word, int faceCount) {
    if (auto it = words.find(word); it != words.end()) return &it->second;
    if (!bundled) return nullptr;
    if (auto it = fromBundle.find(word); it != fromBundle.end()) return &it->second;
    ShapedWord shaped;
    if (!bundled->find(word, faceCount, &shaped)) return nullptr;
    return &fromBundle.emplace(word, std::move(shaped)).first->second;
  }
};

WordShaper::WordShaper(QString filePath, QString bundledFolder)
    : filePath_(std::move(filePath)), bundledFolder_(std::move(bundledFolder)) {}
WordShaper::~WordShaper() = default;

namespace {
QString& sharedFilePath() {
  static QString path;
  return path;
}
QString& sharedBundledFolder() {
  static QString folder;
  return folder;
}
}  // namespace

WordShaper& WordShaper::shared() {
  static WordShaper* shaper = new WordShaper(sharedFilePath(), sharedBundledFolder());
  return *shaper;
}

void WordShaper::setSharedBundledFolder(const QString& folder) {
  sharedBundledFolder() = folder;
  WordShaper& s = shared();
  if (s.chains_.isEmpty()) s.bundledFolder_ = folder;
}

void WordShaper::setSharedFile(const QString& filePath) {
  sharedFilePath() = filePath;
  WordShaper& s = shared();
  if (s.filePath_.isEmpty() && s.fileState_ == FileState::notRead) s.filePath_ = filePath;
}

std::shared_ptr<const FaceChain> WordShaper::chain(const QStringList& families, int weight) {
  const QString request = families.join(QLatin1Char('\n')) + QLatin1Char('\n') + QString::number(weight);
  if (auto it = faceChains_.constFind(request); it != faceChains_.constEnd()) return *it;
  auto made = std::make_shared<FaceChain>();
  QCryptographicHash key(QCryptographicHash::Sha256);
  QStringList seen;
  // Faces Qt does not have are left out; when it has none of them, the face
  // it draws the first family with stands in.
  const auto faceOf = [weight](const QString& family) {
    QFont font(family);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return QRawFont::fromFont(font);
  };
  QList<QRawFont> candidates;
  for (const QString& family : families) {
    if (family.isEmpty() || seen.contains(family)) continue;
    seen.append(family);
    const QRawFont raw = faceOf(family);
    if (raw.isValid() && raw.familyName() == family) candidates.append(raw);
  }
  if (candidates.isEmpty() && !families.isEmpty()) {
    const QRawFont raw = faceOf(families.first());
    if (raw.isValid()) candidates.append(raw);
  }
  for (QRawFont raw : candidates) {
    const qreal upm = raw.unitsPerEm();
    if (upm <= 0) continue;
    raw.setPixelSize(upm);
    made->faces.append(raw);
    made->unitsPerEm.append(upm);
    key.addData(faceDigest(raw));
    key.addData(QByteArray::number(raw.weight()));
  }
  if (!made->faces.isEmpty()) {
    made->key = QString::fromLatin1(key.result().toHex());
    const QList<quint32> space = made->faces.first().glyphIndexesForString(QStringLiteral(" "));
    if (!space.isEmpty() && space.first() != 0) {
      made->spaceAdvance = made->faces.first().advancesForGlyphIndexes(space).value(0).x();
    }
    if (made->spaceAdvance <= 0) made->spaceAdvance = made->unitsPerEm.first() / 4;
  }
  std::shared_ptr<const FaceChain> result = made;
  faceChains_.insert(request, result);
  return result;
}

int WordShaper::keptWordCount() const {
  int n = 0;
  for (const auto& c : chains_) n += static_cast<int>(c->words.size());
  return n;
}

WordShaper::ChainShapes& WordShaper::shapesOf(const FaceChain& chain) {
  if (fileState_ == FileState::notRead) readFile();
  auto& slot = chains_[chain.key];
  if (!slot) slot = std::make_shared<ChainShapes>();
  if (!slot->bundledOpened) {
    slot->bundledOpened = true;
    slot->bundled = BundledWordShapes::open(bundledFolder_, chain.key);
  }
  if (!slot->checked) {
    slot->checked = true;
    // Shapes read from the file must fit the chain they are kept under.
    const auto faces = static_cast<quint8>(std::min<qsizetype>(chain.faces.size(), 255));
    const bool fits = std::all_of(slot->words.begin(), slot->words.end(), [faces](const auto& entry) {
      return std::all_of(entry.second.glyphs.begin(), entry.second.glyphs.end(),
                         [faces](const ShapedGlyph& g) { return g.face < faces; });
    });
    if (!fits) {
      logWarning(QStringLiteral("WordShaper: the kept shapes of a face chain name faces it lacks; discarded"));
      slot->words.clear();
      dirty_ = true;
    }
  }
  return *slot;
}

const ShapedWord* WordShaper::shapeOne(const FaceChain& chain, const QString& word) {
  return shape(chain, QStringList{word}).value(0);
}

QList<const ShapedWord*> WordShaper::shape(const FaceChain& chain, const QStringList& words) {
  QList<const ShapedWord*> out;
  out.reserve(words.size());
  if (!chain.isValid()) {
    static const ShapedWord empty;
    for (qsizetype i = 0; i < words.size(); ++i) out.append(&empty);
    return out;
  }
  ChainShapes& kept = shapesOf(chain);
  const int faceCount = static_cast<int>(chain.faces.size());
  const size_t fromBundle = kept.fromBundle.size();
  QStringList missing;
  for (const QString& w : words) {
    const ShapedWord* found = kept.find(w, faceCount);
    if (!found) missing.append(w);
    out.append(found);
  }
  if (kept.fromBundle.size() != fromBundle) {
    bundledTaken_ += static_cast<int>(kept.fromBundle.size() - fromBundle);
    kept.bundled->releasePages();
  }
  if (!missing.isEmpty()) {
    missing.removeDuplicates();
    shapeMissing(chain, kept, missing);
    for (qsizetype i = 0; i < words.size(); ++i) {
      if (!out[i]) out[i] = &kept.words.at(words[i]);
    }
  }
  return out;
}

std::vector<std::pair<QString, const ShapedWord*>> WordShaper::keptShapes(const FaceChain& chain) {
  std::vector<std::pair<QString, const ShapedWord*>> out;
  if (!chain.isValid()) return out;
  ChainShapes& kept = shapesOf(chain);
  out.reserve(kept.words.size() + kept.fromBundle.size());
  for (const auto& [word, shaped] : kept.words) out.emplace_back(word, &shaped);
  for (const auto& [word, shaped] : kept.fromBundle) {
    if (kept.words.find(word) == kept.words.end()) out.emplace_back(word, &shaped);
  }
  // In UTF-16 code unit order, as BundledWordShapes searches them.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(a.first.utf16(), a.first.utf16() + a.first.size(), b.first.utf16(),
                                        b.first.utf16() + b.first.size());
  });
  return out;
}

void WordShaper::shapeMissing(const FaceChain& chain, ChainShapes& kept, const QStringList& words) {
  // A word is made of segments, each shaped in one face, laid right to left
  // in their order; marks the segment's face lacks are placed afterwards.
  struct ForeignMark {
    int segment;
    int baseInSegment;  // -1: none in the segment
    int charIndex;      // in the word
    char32_t code;
  };
  struct Segment {
    int face;
    int request;            // index into the face's requests
    QList<int> charIndex;   // word index of each UTF-16 unit of the text
  };
  struct Plan {
    QList<Segment> segments;
    QList<ForeignMark> marks;
  };
  QList<QList<Request>> requests(chain.faces.size());
  QList<Plan> plans;
  plans.reserve(words.size());

  for (const QString& word : words) {
    Plan plan;
    const QList<Char> chars = charsOf(word);
    // The face the word's letters come from.
    int base = 0;
    bool lacksLetter = false;
    for (const Char& c : chars) {
      if (joins(c.code) && !chain.has(0, c.code)) lacksLetter = true;
    }
    if (lacksLetter) {
      for (int f = 1; f < chain.faces.size(); ++f) {
        const bool all = std::all_of(chars.begin(), chars.end(), [&](const Char& c) {
          return !joins(c.code) || chain.has(f, c.code);
        });
        if (all) {
          base = f;
          break;
        }
      }
    }
    Segment current{base, -1, {}};
    QString currentText;
    const auto close = [&] {
      if (currentText.isEmpty()) return;
      current.request = static_cast<int>(requests[current.face].size());
      requests[current.face].append({currentText, {}});
      plan.segments.append(current);
      current = Segment{base, -1, {}};
      currentText.clear();
    };
    const auto append = [&](const Char& c) {
      currentText += word.mid(c.index, c.length);
      for (int u = 0; u < c.length; ++u) current.charIndex.append(c.index);
    };
    for (const Char& c : chars) {
      const bool has = isIgnorable(c.code) || chain.has(current.face, c.code);
      if (has) {
        append(c);
        continue;
      }
      const int other = chain.faceFor(c.code);
      if (isMark(c.code)) {
        if (other < 0) continue;  // no face draws it
        const int baseIndex = currentText.isEmpty() ? -1 : static_cast<int>(currentText.size()) - 1;
        // The base is the last character before the mark that is no mark.
        int b = baseIndex;
        while (b > 0 && isMark(currentText.at(b).unicode())) --b;
        plan.marks.append({static_cast<int>(plan.segments.size()), b, c.index, c.code});
        continue;
      }
      // A character that joins nothing, in a piece of its own.
      close();
      if (other < 0) continue;
      current.face = other;
      append(c);
      close();
    }
    close();
    plans.append(plan);
  }

  // The clusters whose ink the foreign marks are placed by.
  for (const Plan& plan : plans) {
    for (const ForeignMark& m : plan.marks) {
      if (m.segment < plan.segments.size() && m.baseInSegment >= 0) {
        const Segment& s = plan.segments[m.segment];
        requests[s.face][s.request].clusters.append(m.baseInSegment);
      }
    }
  }
  QList<QList<Piece>> pieces(chain.faces.size());
  std::vector<GlyphBoxes> boxes;
  for (const QRawFont& face : chain.faces) boxes.emplace_back(face);
  QHash<std::pair<int, char32_t>, quint32> nominalGlyphs;
  const auto nominal = [&](int face, char32_t code) {
    const auto key = std::make_pair(face, code);
    auto it = nominalGlyphs.constFind(key);
    if (it == nominalGlyphs.constEnd()) {
      const QList<quint32> g = chain.faces[face].glyphIndexesForString(QString::fromUcs4(&code, 1));
      it = nominalGlyphs.insert(key, g.isEmpty() ? 0 : g.first());
    }
    return *it;
  };
  for (int f = 0; f < chain.faces.size(); ++f) {
    if (requests[f].isEmpty()) continue;
    QFont font(chain.faces[f].familyName());
    font.setPixelSize(kShapingPixels);
    font.setWeight(static_cast<QFont::Weight>(chain.faces[f].weight()));
    font.setStyle(chain.faces[f].style());
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    pieces[f] = shapeAll(font, chain.unitsPerEm[f], boxes[f], requests[f]);
  }

  const qreal unit0 = chain.unitsPerEm[0];
  for (qsizetype w = 0; w < words.size(); ++w) {
    const Plan& plan = plans[w];
    ShapedWord shaped;
    qreal total = 0;
    for (const Segment& s : plan.segments) total += pieces[s.face][s.request].advance * unit0 / chain.unitsPerEm[s.face];
    qreal right = total;
    QList<qreal> lefts;
    for (const Segment& s : plan.segments) {
      const Piece& piece = pieces[s.face][s.request];
      const qreal scale = unit0 / chain.unitsPerEm[s.face];
      const qreal left = right - piece.advance * scale;
      lefts.append(left);
      // The marks of the segment, found by their nominal glyphs in order.
      QList<std::pair<quint32, int>> marks;
      const QString& text = requests[s.face][s.request].text;
      for (int u = 0; u < text.size(); ++u) {
        if (!isMark(text.at(u).unicode())) continue;
        const quint32 glyph = nominal(s.face, text.at(u).unicode());
        if (glyph != 0) marks.append({glyph, s.charIndex[u]});
      }
      for (ShapedGlyph g : piece.glyphs) {
        g.face = static_cast<quint8>(s.face);
        for (auto it = marks.begin(); it != marks.end(); ++it) {
          if (it->first == g.glyph) {
            g.charIndex = static_cast<quint16>(std::min(it->second, 0xFFFE));
            marks.erase(it);
            break;
          }
        }
        const QRectF box = boxes[s.face](g.glyph);
        g.x = static_cast<float>(left + g.x * scale);
        g.y = static_cast<float>(g.y * scale);
        if (!box.isEmpty()) {
          shaped.ink |= QRectF(g.x + box.x() * scale, g.y + box.y() * scale, box.width() * scale, box.height() * scale);
        }
        shaped.glyphs.append(g);
      }
      right = left;
    }
    // Marks from other faces: centred over (or under) their base letter's
    // ink, clear of it and of the marks already there.
    QHash<std::pair<int, int>, std::pair<qreal, qreal>> stacked;  // top, bottom per base
    for (const ForeignMark& m : plan.marks) {
      const int face = chain.faceFor(m.code);
      if (face < 0) continue;
      const quint32 glyph = nominal(face, m.code);
      if (glyph == 0) continue;
      const qreal scale = unit0 / chain.unitsPerEm[face];
      const QRectF markBox = boxes[face](glyph);
      const QRectF mark(markBox.x() * scale, markBox.y() * scale, markBox.width() * scale, markBox.height() * scale);
      QRectF baseInk;
      if (m.segment < plan.segments.size()) {
        const Segment& s = plan.segments[m.segment];
        const qreal segScale = unit0 / chain.unitsPerEm[s.face];
        const QRectF cluster = pieces[s.face][s.request].clusterInk.value(m.baseInSegment);
        if (!cluster.isEmpty()) {
          baseInk = QRectF(lefts[m.segment] + cluster.x() * segScale, cluster.y() * segScale,
                           cluster.width() * segScale, cluster.height() * segScale);
        } else {
          const qreal segRight = m.segment == 0 ? total : lefts[m.segment - 1];
          baseInk = QRectF(segRight - unit0 / 4, -unit0 / 2, unit0 / 4, unit0 / 2);
        }
      } else {
        const qreal l = plan.segments.isEmpty() ? 0 : lefts.last();
        baseInk = QRectF(l, -unit0 / 2, unit0 / 4, unit0 / 2);
      }
      const auto key = std::make_pair(m.segment, m.baseInSegment);
      auto it = stacked.find(key);
      if (it == stacked.end()) it = stacked.insert(key, {baseInk.top(), baseInk.bottom()});
      const qreal gap = kMarkGap * unit0;
      const bool above = mark.center().y() < -unit0 * 0.2;
      ShapedGlyph g;
      g.glyph = glyph;
      g.face = static_cast<quint8>(face);
      g.charIndex = static_cast<quint16>(std::min(m.charIndex, 0xFFFE));
      g.x = static_cast<float>(baseInk.center().x() - mark.center().x());
      if (above) {
        g.y = static_cast<float>(it->first - gap - mark.bottom());
        it->first = g.y + mark.top();
      } else {
        g.y = static_cast<float>(it->second + gap - mark.top());
        it->second = g.y + mark.bottom();
      }
      shaped.ink |= mark.translated(g.x, g.y);
      shaped.glyphs.append(g);
    }
    shaped.advance = static_cast<float>(total);
    kept.words.emplace(words[w], std::move(shaped));
    ++shaped_;
  }
  dirty_ = true;
}

void WordShaper::readFile() {
  fileState_ = FileState::absent;
  if (filePath_.isEmpty()) return;
  QFile file(filePath_);
  if (!file.exists()) return;
  const auto discard = [this](const QString& why) {
    logWarning(QStringLiteral("WordShaper: %1: %2; the kept shapes are discarded").arg(filePath_, why));
    chains_.clear();
    fileState_ = FileState::discarded;
    dirty_ = true;  // replaced at the next save
  };
  if (!file.open(QIODevice::ReadOnly)) {
    discard(file.errorString());
    return;
  }
  if (file.size() > kMaxFileSize || file.size() < kHeaderSize) {
    discard(QStringLiteral("not a file of kept shapes (size %1)").arg(file.size()));
    return;
  }
  const QByteArray bytes = file.readAll();
  if (bytes.size() != file.size()) {
    discard(QStringLiteral("could not be read whole"));
    return;
  }
  QDataStream header(bytes);
  header.setByteOrder(QDataStream::LittleEndian);
  char magic[8];
  quint32 version = 0;
  quint64 length = 0;
  if (header.readRawData(magic, 8) != 8 || std::memcmp(magic, kMagic, 8) != 0) {
    discard(QStringLiteral("not a file of kept shapes"));
    return;
  }
  header >> version >> length;
  if (version != kFileVersion) {
    discard(QStringLiteral("written by another version"));
    return;
  }
  if (length != static_cast<quint64>(bytes.size() - kHeaderSize)) {
    discard(QStringLiteral("cut short or grown"));
    return;
  }
  const QByteArray digest = bytes.mid(20, 32);
  const QByteArray payload = bytes.mid(kHeaderSize);
  if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != digest) {
    discard(QStringLiteral("its checksum does not match"));
    return;
  }
  // qUncompress takes the size it will allocate from the data's first bytes.
  if (payload.size() < 4) {
    discard(QStringLiteral("empty"));
    return;
  }
  const quint32 expanded = (static_cast<quint32>(static_cast<uchar>(payload[0])) << 24) |
                           (static_cast<quint32>(static_cast<uchar>(payload[1])) << 16) |
                           (static_cast<quint32>(static_cast<uchar>(payload[2])) << 8) |
                           static_cast<quint32>(static_cast<uchar>(payload[3]));
  if (expanded > kMaxExpandedSize) {
    discard(QStringLiteral("too large (%1 bytes expanded)").arg(expanded));
    return;
  }
  const QByteArray data = qUncompress(payload);
  if (data.isEmpty()) {
    discard(QStringLiteral("cannot be uncompressed"));
    return;
  }
  QDataStream in(data);
  in.setVersion(QDataStream::Qt_6_4);
  in.setByteOrder(QDataStream::LittleEndian);
  in.setFloatingPointPrecision(QDataStream::SinglePrecision);
  QHash<QString, std::shared_ptr<ChainShapes>> read;
  quint32 chainCount = 0;
  in >> chainCount;
  for (quint32 c = 0; c < chainCount && in.status() == QDataStream::Ok; ++c) {
    QString key;
    quint32 wordCount = 0;
    in >> key >> wordCount;
    if (in.status() != QDataStream::Ok || key.isEmpty() || wordCount > static_cast<quint32>(data.size())) {
      discard(QStringLiteral("malformed"));
      return;
    }
    auto shapes = std::make_shared<ChainShapes>();
    for (quint32 w = 0; w < wordCount && in.status() == QDataStream::Ok; ++w) {
      QString word;
      ShapedWord shaped;
      float x = 0, y = 0, width = 0, height = 0;
      quint32 glyphCount = 0;
      in >> word >> shaped.advance >> x >> y >> width >> height >> glyphCount;
      if (in.status() != QDataStream::Ok || word.isEmpty() || glyphCount > 4096 || !finite(shaped.advance) ||
          !finite(x) || !finite(y) || !finite(width) || !finite(height) || width < 0 || height < 0) {
        discard(QStringLiteral("malformed"));
        return;
      }
      shaped.ink = QRectF(x, y, width, height);
      shaped.glyphs.resize(glyphCount);
      for (ShapedGlyph& g : shaped.glyphs) {
        in >> g.glyph >> g.x >> g.y >> g.charIndex >> g.face;
        if (!finite(g.x) || !finite(g.y)) {
          discard(QStringLiteral("malformed"));
          return;
        }
      }
      shapes->words.emplace(std::move(word), std::move(shaped));
    }
    read.insert(key, shapes);
  }
  if (in.status() != QDataStream::Ok || !in.atEnd()) {
    discard(QStringLiteral("malformed"));
    return;
  }
  chains_ = std::move(read);
  fileState_ = FileState::loaded;
}

bool WordShaper::save() {
  if (filePath_.isEmpty() || !dirty_) return true;
  QByteArray data;
  {
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << static_cast<quint32>(chains_.size());
    for (auto it = chains_.constBegin(); it != chains_.constEnd(); ++it) {
      out << it.key() << static_cast<quint32>(it.value()->words.size());
      for (const auto& [word, shaped] : it.value()->words) {
        out << word << shaped.advance << static_cast<float>(shaped.ink.x()) << static_cast<float>(shaped.ink.y())
            << static_cast<float>(shaped.ink.width()) << static_cast<float>(shaped.ink.height())
            << static_cast<quint32>(shaped.glyphs.size());
        for (const ShapedGlyph& g : shaped.glyphs) out << g.glyph << g.x << g.y << g.charIndex << g.face;
      }
    }
  }
  if (data.size() > kMaxExpandedSize) {
    logOperationError(QStringLiteral("WordShaper.save"),
                      QStringLiteral("%1 bytes of shapes are more than a file keeps; not written").arg(data.size()));
    dirty_ = false;  // not tried again until more are made
    return false;
  }
  const QByteArray payload = qCompress(data, 3);
  QByteArray header;
  {
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(kMagic, 8);
    out << kFileVersion << static_cast<quint64>(payload.size());
  }
  header += QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
  QByteArray bytes = header;
  bytes += payload;
  if (const auto failure = writeFileAtomically(filePath_, bytes, kOwnerOnlyFile, /*createFolder=*/true)) {
    logOperationError(QStringLiteral("WordShaper.save"), filePath_ + QStringLiteral(": ") + *failure);
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace kaltor
