// Typed client of the display-information plug-in: the screens, their
// logical geometry, scale factor and refresh rate.
#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace ui {
class Messenger;
}

namespace kaltor {

struct ScreenInfo {
  QString name;
  QRect geometry;  // logical pixels
  double scaleFactor = 1.0;
  double refreshRate = 0.0;  // Hz; 0 when unknown
  bool primary = false;
  QRect availableGeometry;  // without panels and task bars; the geometry when not reported

  bool operator==(const ScreenInfo&) const = default;
};

class DisplayInfo {
 public:
  // None when the plug-in failed or answered something unreadable.
  using ScreensReply = std::function<void(std::optional<QList<ScreenInfo>>)>;

  explicit DisplayInfo(ui::Messenger* messenger);

  void getScreens(ScreensReply reply, QObject* context = nullptr);

  // Reads the plug-in's answer: a list of {name, x, y, width, height,
  // scaleFactor, refreshRate, primary} and optionally the available area
  // {availableX, availableY, availableWidth, availableHeight}, all four or
  // none. Any malformed entry fails the whole.
  static std::optional<QList<ScreenInfo>> parseScreens(const QVariant& value);

 private:
  ui::Messenger* messenger_;
};

}  // namespace kaltor
