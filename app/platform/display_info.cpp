#include "display_info.h"
#include "platform/log.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

#include <cmath>
#include <utility>

#include "channels/channel_number.h"
#include "channels/display_info_channel.h"
#include "ui_channels.h"

namespace kaltor {
namespace {

using ui::channels::channelNumber;
using ui::channels::kReplyNumberLimit;

std::optional<double> number(const QVariantMap& map, const char* key) {
  return channelNumber(map.value(QLatin1String(key)), kReplyNumberLimit);
}

std::optional<ScreenInfo> parseScreen(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  const QVariantMap map = value.toMap();
  const auto name = map.value(QStringLiteral("name"));
  const auto primary = map.value(QStringLiteral("primary"));
  const auto x = number(map, "x");
  const auto y = number(map, "y");
  const auto w = number(map, "width");
  const auto h = number(map, "height");
  const auto scale = number(map, "scaleFactor");
  const auto refresh = number(map, "refreshRate");
  if (name.typeId() != QMetaType::QString || primary.typeId() != QMetaType::Bool || !x || !y || !w || !h || !scale ||
      !refresh || *w < 0 || *h < 0 || *scale <= 0 || *refresh < 0)
    return std::nullopt;
  ScreenInfo screen;
  screen.name = name.toString();
  screen.geometry = QRect(static_cast<int>(std::lround(*x)), static_cast<int>(std::lround(*y)),
                          static_cast<int>(std::lround(*w)), static_cast<int>(std::lround(*h)));
  screen.availableGeometry = screen.geometry;
  const auto ax = number(map, "availableX");
  const auto ay = number(map, "availableY");
  const auto aw = number(map, "availableWidth");
  const auto ah = number(map, "availableHeight");
  const int reported = int(ax.has_value()) + int(ay.has_value()) + int(aw.has_value()) + int(ah.has_value());
  const int present =
      int(map.contains(QStringLiteral("availableX"))) + int(map.contains(QStringLiteral("availableY"))) +
      int(map.contains(QStringLiteral("availableWidth"))) + int(map.contains(QStringLiteral("availableHeight")));
  if (present != reported || (reported != 0 && reported != 4)) return std::nullopt;
  if (reported == 4) {
    if (*aw < 0 || *ah < 0) return std::nullopt;
    screen.availableGeometry = QRect(static_cast<int>(std::lround(*ax)), static_cast<int>(std::lround(*ay)),
                                     static_cast<int>(std::lround(*aw)), static_cast<int>(std::lround(*ah)));
  }
  screen.scaleFactor = *scale;
  screen.refreshRate = *refresh;
  screen.primary = primary.toBool();
  return screen;
}

}  // namespace

DisplayInfo::DisplayInfo(ui::Messenger* messenger) : messenger_(messenger) {}

std::optional<QList<ScreenInfo>> DisplayInfo::parseScreens(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
  QList<ScreenInfo> screens;
  for (const QVariant& entry : value.toList()) {
    auto screen = parseScreen(entry);
    if (!screen) return std::nullopt;
    screens.append(std::move(*screen));
  }
  return screens;
}

void DisplayInfo::getScreens(ScreensReply reply, QObject* context) {
  Q_ASSERT(messenger_);
  messenger_->invoke(
      ui::channels::display_info::kName, QStringLiteral("getScreens"), {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        if (!response.ok()) {
          qCWarning(lcPlatform, "display info: getScreens failed: %s %s", qPrintable(response.errorCode),
                    qPrintable(response.errorMessage));
          if (reply) reply(std::nullopt);
          return;
        }
        auto screens = parseScreens(response.value);
        if (!screens) qCWarning(lcPlatform, "display info: getScreens answered an unreadable list");
        if (reply) reply(std::move(screens));
      },
      context);
}

}  // namespace kaltor
