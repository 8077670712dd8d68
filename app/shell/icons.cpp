#include "shell/icons.h"
#include "platform/log.h"

#include "shell/engine_singleton.h"

#include <QDebug>
#include <QFile>
#include <QJSEngine>
#include <QQmlEngine>

#include <nlohmann/json.hpp>

namespace kaltor {

namespace {

// By the meaning the design gives each code point (its icon font draws other
// glyphs there than the bundled font, which has other code points).
constexpr Icons::Entry kTable[] = {
    {0xE047, "add", false},                    // count one more; new collection
    {0xE050, "create_new_folder", false},      // create a collection in the save sheet
    {0xE08F, "apps", false},                   // the "All" duas category
    {0xE092, "arrow_back", true},              // back
    {0xE098, "arrow_drop_down", false},        // the madhab choice
    {0xE0A3, "aspect_ratio", false},           // window-size presets
    {0xE0B7, "auto_awesome", false},           // the splash mark and the account badges
    {0xE0F1, "bookmark_added", false},         // a collection that holds the dua
    {0xE0F4, "bookmark_border", false},        // one that does not; an empty collection
    {0xE156, "check_circle", false},           // confirm a new collection's name
    {0xE159, "task_alt", false},               // done; member mark; success
    {0xE15A, "check", false},                  // a check mark
    {0xE15E, "chevron_left", true},            // collapse the rail
    {0xE15F, "chevron_right", true},           // expand the rail
    {0xE168, "clear", false},                  // clear a search
    {0xE16A, "close", false},                  // cancel, close
    {0xE17B, "folder", false},                 // a collection tile
    {0xE190, "content_copy", false},           // copy
    {0xE1BB, "delete_outline", false},         // delete a collection
    {0xE201, "download", false},               // request the data download
    {0xE238, "error_outline", false},          // an error
    {0xE25C, "favorite_border", false},        // the "salutations" category
    {0xE2B3, "format_color_text", false},      // waqf colours on
    {0xE33D, "info", false},                   // a note
    {0xE353, "expand_more", false},            // open a dua card
    {0xE364, "label", true},                   // a category without its own icon
    {0xE37C, "lightbulb", false},              // the "guidance" category
    {0xE3B1, "lock", false},                   // a password field
    {0xE3B2, "login", true},                   // sign in
    {0xE3B3, "logout", true},                  // sign out
    {0xE404, "more_vert", false},              // a collection's options
    {0xE47F, "pause_circle_outline", false},   // pause autoscroll
    {0xE492, "person_add", false},             // sign up
    {0xE497, "person", false},                 // the full name field
    {0xE4CD, "play_circle_filled", false},     // resume autoscroll
    {0xE4CE, "play_circle_outline", false},    // start autoscroll; the Athkaar guide
    {0xE514, "refresh", false},                // retry, reset, request again
    {0xE518, "remove_circle_outline", false},  // remove from a collection
    {0xE567, "search", false},                 // search
    {0xE568, "search_off", false},             // nothing found
    {0xE571, "send", true},                    // send a link
    {0xE5FD, "stars", false},                  // the "praises" category
    {0xE649, "text_fields", false},            // font settings
    {0xEEA9, "self_improvement", false},       // the Athkaar section
    {0xEEAF, "volunteer_activism", false},     // Duas: the section, its guide, the "quran" category
    {0xEED1, "block", false},                  // a time when prayer is not allowed
    {0xEEE0, "bookmark_add", false},           // save a dua
    {0xEF62, "all_inclusive", false},          // the "hereafter" category
    {0xEF69, "collections_bookmark", false},   // no collections; select one
    {0xEF9F, "dark_mode", false},              // Isha
    {0xEFA8, "delete_forever", false},         // delete my account
    {0xEFAE, "description", false},            // terms and conditions
    {0xF00D, "edit", false},                   // rename
    {0xF018, "email", false},                  // an e-mail address
    {0xF01DC, "stop_circle", false},           // stop autoscroll
    {0xF02A0, "compass_calibration", false},   // calibrate the compass
    {0xF036, "explore_off", false},            // the qibla cannot be shown
    {0xF037, "explore", false},                // Kibla, the qibla finder
    {0xF046, "family_restroom", false},        // the "family" category
    {0xF0536, "lock_reset", false},            // reset a password
    {0xF0636, "mosque", false},                // the Prayer Times section
    {0xF0A0, "format_color_reset", false},     // waqf colours off
    {0xF0F1, "clean_hands", false},            // the "forgiveness" category
    {0xF162, "light_mode", false},             // Dhuhr
    {0xF193, "location_on", false},            // location access
    {0xF1B5, "mark_email_read", false},        // a mail was sent
    {0xF1C2, "menu_book", false},              // Read Quran, its guide, a surah, the "sunnah" category
    {0xF214, "bedtime", false},                // after Esha
    {0xF215, "nights_stay", false},            // evening, Maghrib
    {0xF24F, "brightness_6", false},           // the theme
    {0xF279, "person_remove", false},          // request the account's deletion
    {0xF2D0, "privacy_tip", false},            // privacy policy
    {0xF2D2, "psychology", false},             // the "character" category
    {0xF339, "schedule", false},               // after Zohr and Asr; prayer times
    {0xF36E, "settings", false},               // settings, reader settings
    {0xF379, "shield", false},                 // the "protection" category
    {0xF3BB, "spa", false},                    // the "wellbeing" category
    {0xF4A0, "visibility", false},             // a password shown
    {0xF4A1, "visibility_off", false},         // a password hidden
    {0xF4B8, "wb_cloudy", false},              // Asr
    {0xF4BC, "wb_sunny", false},               // morning, sunrise
    {0xF4BD, "wb_twilight", false},            // Fajr, the sun at its summit
    {0xF572, "arrow_forward", true},           // on to the next surah or juz
    {0xF5CF, "bookmark_border", false},        // a verse not bookmarked
    {0xF5D1, "bookmark", false},               // a bookmarked verse
    {0xF765, "first_page", true},              // back to the first item
};

std::optional<char32_t> parseCodePoint(const nlohmann::ordered_json& v) {
  if (v.is_number_unsigned() || v.is_number_integer()) {
    const auto n = v.get<long long>();
    if (n > 0 && n <= 0x10FFFF) return static_cast<char32_t>(n);
    return std::nullopt;
  }
  if (!v.is_string()) return std::nullopt;
  QString text = QString::fromStdString(v.get<std::string>()).trimmed();
  if (text.startsWith(QLatin1String("U+"), Qt::CaseInsensitive)) text = text.mid(2);
  if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) text = text.mid(2);
  bool ok = false;
  const uint n = text.toUInt(&ok, 16);
  if (!ok || n == 0 || n > 0x10FFFF) return std::nullopt;
  return static_cast<char32_t>(n);
}
}  // namespace

std::span<const Icons::Entry> Icons::table() { return kTable; }

const Icons::Entry* Icons::entry(char32_t code) {
  for (const Entry& e : kTable) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

Icons::Icons(QObject* parent) : QObject(parent) {}

Icons* Icons::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<Icons>(qml); }

int Icons::loadTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  const auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    qCWarning(lcShell) << "Icons: the icon table is not an object:" << path;
    return 0;
  }
  int count = 0;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (auto cp = parseCodePoint(it.value())) {
      codePoints_.insert(QString::fromStdString(it.key()), *cp);
      ++count;
    }
  }
  return count;
}

QString Icons::glyph(int code) const {
  const Entry* e = code > 0 ? entry(static_cast<char32_t>(code)) : nullptr;
  if (!e) return {};
  const QString name = QString::fromLatin1(e->name);
  auto it = codePoints_.constFind(name);
  if (it == codePoints_.constEnd()) return name;
  const char32_t cp = *it;
  return QString::fromUcs4(&cp, 1);
}

bool Icons::isDirectional(int code) const {
  const Entry* e = code > 0 ? entry(static_cast<char32_t>(code)) : nullptr;
  return e && e->directional;
}

}  // namespace kaltor
