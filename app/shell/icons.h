// The icons of the screens. Screens and models name an icon (Icons.Email),
// never by a number. Each name stands for a code point in the icon font of
// the design (another build of the Material icon font than the bundled one)
// and is the name of the bundled glyph that carries its meaning: one table
// here gives each the glyph it draws, so one name always draws one glyph.
// The bundled glyph is found through the font's ligature table
// (fonts/icons.json): its name to its code point.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>

#include <span>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class Icons : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString family READ family CONSTANT FINAL)
 public:
  // The icons by name: the names of the bundled glyphs, each with the code
  // point of the design's icon font that carries its meaning. Screens and
  // models name icons by these (Icons.Email in QML, Icons::Email in C++);
  // each has its row in the table.
  enum Name : int {
    Add = 0xE047,
    CreateNewFolder = 0xE050,
    Apps = 0xE08F,
    ArrowBack = 0xE092,
    ArrowDropDown = 0xE098,
    AspectRatio = 0xE0A3,
    AutoAwesome = 0xE0B7,
    BookmarkAdded = 0xE0F1,
    BookmarkBorder = 0xE0F4,
    CheckCircle = 0xE156,
    TaskAlt = 0xE159,
    Check = 0xE15A,
    ChevronLeft = 0xE15E,
    ChevronRight = 0xE15F,
    Clear = 0xE168,
    Close = 0xE16A,
    Folder = 0xE17B,
    ContentCopy = 0xE190,
    DeleteOutline = 0xE1BB,
    Download = 0xE201,
    ErrorOutline = 0xE238,
    FavoriteBorder = 0xE25C,
    FormatColorText = 0xE2B3,
    Info = 0xE33D,
    ExpandMore = 0xE353,
    Label = 0xE364,
    Lightbulb = 0xE37C,
    Lock = 0xE3B1,
    Login = 0xE3B2,
    Logout = 0xE3B3,
    MoreVert = 0xE404,
    PauseCircleOutline = 0xE47F,
    PersonAdd = 0xE492,
    Person = 0xE497,
    PlayCircleFilled = 0xE4CD,
    PlayCircleOutline = 0xE4CE,
    Refresh = 0xE514,
    RemoveCircleOutline = 0xE518,
    Search = 0xE567,
    SearchOff = 0xE568,
    Send = 0xE571,
    Stars = 0xE5FD,
    TextFields = 0xE649,
    SelfImprovement = 0xEEA9,
    VolunteerActivism = 0xEEAF,
    Block = 0xEED1,
    BookmarkAdd = 0xEEE0,
    AllInclusive = 0xEF62,
    CollectionsBookmark = 0xEF69,
    DarkMode = 0xEF9F,
    DeleteForever = 0xEFA8,
    Description = 0xEFAE,
    Edit = 0xF00D,
    Email = 0xF018,
    StopCircle = 0xF01DC,
    CompassCalibration = 0xF02A0,
    ExploreOff = 0xF036,
    Explore = 0xF037,
    FamilyRestroom = 0xF046,
    LockReset = 0xF0536,
    Mosque = 0xF0636,
    FormatColorReset = 0xF0A0,
    CleanHands = 0xF0F1,
    LightMode = 0xF162,
    LocationOn = 0xF193,
    MarkEmailRead = 0xF1B5,
    MenuBook = 0xF1C2,
    Bedtime = 0xF214,
    NightsStay = 0xF215,
    Brightness6 = 0xF24F,
    PersonRemove = 0xF279,
    PrivacyTip = 0xF2D0,
    Psychology = 0xF2D2,
    Schedule = 0xF339,
    Settings = 0xF36E,
    Shield = 0xF379,
    Spa = 0xF3BB,
    Visibility = 0xF4A0,
    VisibilityOff = 0xF4A1,
    WbCloudy = 0xF4B8,
    WbSunny = 0xF4BC,
    WbTwilight = 0xF4BD,
    ArrowForward = 0xF572,
    Bookmark = 0xF5D1,
    FirstPage = 0xF765,
  };
  Q_ENUM(Name)

  // One icon: its code point in the design's icon font (its Name), the name
  // of the bundled glyph chosen for its meaning, and whether it points in a
  // direction (mirrored in right-to-left layouts).
  struct Entry {
    Name code;
    const char* name;
    bool directional;
  };
  static std::span<const Entry> table();
  // The entry of `code`; null when the table has none.
  static const Entry* entry(char32_t code);

  explicit Icons(QObject* parent);
  static Icons* create(QQmlEngine* qml, QJSEngine* js);

  // Reads the bundled font's ligature table {"name": code point} (a number,
  // or hex text such as "e8b8"). Returns the number of names read; 0 when
  // the file is missing or broken.
  int loadTable(const QString& path);

  QString family() const { return QStringLiteral("Material Icons"); }
  // The text that draws the icon of `code`: the bundled glyph's code point,
  // or its ligature name when the ligature table lacks it (the font then
  // draws the same glyph). Empty for a code point not in the table.
  Q_INVOKABLE QString glyph(int code) const;
  Q_INVOKABLE bool isDirectional(int code) const;

 private:
  QHash<QString, char32_t> codePoints_;
};

}  // namespace kaltor
