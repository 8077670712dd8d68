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
    {Icons::Add, "add", false},                            // count one more; new collection
    {Icons::CreateNewFolder, "create_new_folder", false},  // create a collection in the save sheet
    {Icons::Apps, "apps", false},                          // the "All" duas category
    {Icons::ArrowBack, "arrow_back", true},                // back
    {Icons::ArrowDropDown, "arrow_drop_down", false},      // the madhab choice
    {Icons::AspectRatio, "aspect_ratio", false},           // window-size presets
    {Icons::AutoAwesome, "auto_awesome", false},           // the splash mark and the account badges
    {Icons::BookmarkAdded, "bookmark_added", false},       // a collection that holds the dua
    {Icons::BookmarkBorder, "bookmark_border",
     false},                                          // one that does not; an empty collection; a verse not bookmarked
    {Icons::CheckCircle, "check_circle", false},      // confirm a new collection's name
    {Icons::TaskAlt, "task_alt", false},              // done; member mark; success
    {Icons::Check, "check", false},                   // a check mark
    {Icons::ChevronLeft, "chevron_left", true},       // collapse the rail
    {Icons::ChevronRight, "chevron_right", true},     // expand the rail
    {Icons::Clear, "clear", false},                   // clear a search
    {Icons::Close, "close", false},                   // cancel, close
    {Icons::Folder, "folder", false},                 // a collection tile
    {Icons::ContentCopy, "content_copy", false},      // copy
    {Icons::DeleteOutline, "delete_outline", false},  // delete a collection
    {Icons::Download, "download", false},             // request the data download
    {Icons::ErrorOutline, "error_outline", false},    // an error
    {Icons::FavoriteBorder, "favorite_border", false},             // the "salutations" category
    {Icons::FormatColorText, "format_color_text", false},          // waqf colours on
    {Icons::Info, "info", false},                                  // a note
    {Icons::ExpandMore, "expand_more", false},                     // open a dua card
    {Icons::Label, "label", true},                                 // a category without its own icon
    {Icons::Lightbulb, "lightbulb", false},                        // the "guidance" category
    {Icons::Lock, "lock", false},                                  // a password field
    {Icons::Login, "login", true},                                 // sign in
    {Icons::Logout, "logout", true},                               // sign out
    {Icons::MoreVert, "more_vert", false},                         // a collection's options
    {Icons::PauseCircleOutline, "pause_circle_outline", false},    // pause autoscroll
    {Icons::PersonAdd, "person_add", false},                       // sign up
    {Icons::Person, "person", false},                              // the full name field
    {Icons::PlayCircleFilled, "play_circle_filled", false},        // resume autoscroll
    {Icons::PlayCircleOutline, "play_circle_outline", false},      // start autoscroll; the Athkaar guide
    {Icons::Refresh, "refresh", false},                            // retry, reset, request again
    {Icons::RemoveCircleOutline, "remove_circle_outline", false},  // remove from a collection
    {Icons::Search, "search", false},                              // search
    {Icons::SearchOff, "search_off", false},                       // nothing found
    {Icons::Send, "send", true},                                   // send a link
    {Icons::Stars, "stars", false},                                // the "praises" category
    {Icons::TextFields, "text_fields", false},                     // font settings
    {Icons::SelfImprovement, "self_improvement", false},           // the Athkaar section
    {Icons::VolunteerActivism, "volunteer_activism", false},       // Duas: the section, its guide, the "quran" category
    {Icons::Block, "block", false},                                // a time when prayer is not allowed
    {Icons::BookmarkAdd, "bookmark_add", false},                   // save a dua
    {Icons::AllInclusive, "all_inclusive", false},                 // the "hereafter" category
    {Icons::CollectionsBookmark, "collections_bookmark", false},   // no collections; select one
    {Icons::DarkMode, "dark_mode", false},                         // Isha
    {Icons::DeleteForever, "delete_forever", false},               // delete my account
    {Icons::Description, "description", false},                    // terms and conditions
    {Icons::Edit, "edit", false},                                  // rename
    {Icons::Email, "email", false},                                // an e-mail address
    {Icons::StopCircle, "stop_circle", false},                     // stop autoscroll
    {Icons::CompassCalibration, "compass_calibration", false},     // calibrate the compass
    {Icons::ExploreOff, "explore_off", false},                     // the qibla cannot be shown
    {Icons::Explore, "explore", false},                            // Kibla, the qibla finder
    {Icons::FamilyRestroom, "family_restroom", false},             // the "family" category
    {Icons::LockReset, "lock_reset", false},                       // reset a password
    {Icons::Mosque, "mosque", false},                              // the Prayer Times section
    {Icons::FormatColorReset, "format_color_reset", false},        // waqf colours off
    {Icons::CleanHands, "clean_hands", false},                     // the "forgiveness" category
    {Icons::LightMode, "light_mode", false},                       // Dhuhr
    {Icons::LocationOn, "location_on", false},                     // location access
    {Icons::MarkEmailRead, "mark_email_read", false},              // a mail was sent
    {Icons::MenuBook, "menu_book", false},            // Read Quran, its guide, a surah, the "sunnah" category
    {Icons::Bedtime, "bedtime", false},               // after Esha
    {Icons::NightsStay, "nights_stay", false},        // evening, Maghrib
    {Icons::Brightness6, "brightness_6", false},      // the theme
    {Icons::PersonRemove, "person_remove", false},    // request the account's deletion
    {Icons::PrivacyTip, "privacy_tip", false},        // privacy policy
    {Icons::Psychology, "psychology", false},         // the "character" category
    {Icons::Schedule, "schedule", false},             // after Zohr and Asr; prayer times
    {Icons::Settings, "settings", false},             // settings, reader settings
    {Icons::Shield, "shield", false},                 // the "protection" category
    {Icons::Spa, "spa", false},                       // the "wellbeing" category
    {Icons::Visibility, "visibility", false},         // a password shown
    {Icons::VisibilityOff, "visibility_off", false},  // a password hidden
    {Icons::WbCloudy, "wb_cloudy", false},            // Asr
    {Icons::WbSunny, "wb_sunny", false},              // morning, sunrise
    {Icons::WbTwilight, "wb_twilight", false},        // Fajr, the sun at its summit
    {Icons::ArrowForward, "arrow_forward", true},     // on to the next surah or juz
    {Icons::Bookmark, "bookmark", false},             // a bookmarked verse
    {Icons::FirstPage, "first_page", true},           // back to the first item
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
    if (static_cast<char32_t>(e.code) == code) return &e;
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
