/*
 * Asks the display channel for the screens and turns its untyped answer into ScreenInfo values.
 * Parsing is all or nothing: one bad entry rejects the whole list, so a caller never gets a
 * partial set of screens. A failed call and an unreadable list are each logged, and both reach the
 * reply as nullopt.
 */
#include "platform/display_info.h"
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

namespace di = ui::channels::display_info;

using ui::channels::channelNumber;
using ui::channels::kReplyNumberLimit;

// A missing key gives an invalid variant and so no number, just like a wrong type. The limit of
// 1e9 also keeps the rounded values, and a right edge of x + width - 1 (at most 1,999,999,999),
// within an int.
std::optional<double> number(const QVariantMap& map, const QString& key) {
  return channelNumber(map.value(key), kReplyNumberLimit);
}

std::optional<ScreenInfo> parseScreen(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  const QVariantMap map = value.toMap();
  const auto name = map.value(di::kScreenName);
  const auto primary = map.value(di::kPrimary);
  const auto x = number(map, di::kX);
  const auto y = number(map, di::kY);
  const auto w = number(map, di::kWidth);
  const auto h = number(map, di::kHeight);
  const auto scale = number(map, di::kScaleFactor);
  const auto refresh = number(map, di::kRefreshRate);
  // Zero is accepted for the width, the height and the refresh rate, but the scale factor must be
  // above zero.
  if (name.typeId() != QMetaType::QString || primary.typeId() != QMetaType::Bool || !x || !y || !w || !h || !scale ||
      !refresh || *w < 0 || *h < 0 || *scale <= 0 || *refresh < 0)
    return std::nullopt;
  ScreenInfo screen;
  screen.name = name.toString();
  // lround() rounds halves away from zero: 1279.5 becomes 1280, where a plain cast would give
  // 1279.
  screen.geometry = QRect(static_cast<int>(std::lround(*x)), static_cast<int>(std::lround(*y)),
                          static_cast<int>(std::lround(*w)), static_cast<int>(std::lround(*h)));
  // This stays the result when the entry has none of the four available-area keys.
  screen.availableGeometry = screen.geometry;
  const auto ax = number(map, di::kAvailableX);
  const auto ay = number(map, di::kAvailableY);
  const auto aw = number(map, di::kAvailableWidth);
  const auto ah = number(map, di::kAvailableHeight);
  const int reported = int(ax.has_value()) + int(ay.has_value()) + int(aw.has_value()) + int(ah.has_value());
  const int present =
      int(map.contains(di::kAvailableX)) + int(map.contains(di::kAvailableY)) +
      int(map.contains(di::kAvailableWidth)) + int(map.contains(di::kAvailableHeight));
  // `present` counts the keys, `reported` those with a usable number. No keys (0 and 0) or four
  // good ones (4 and 4) pass. Four keys with one holding a text (4 and 3), or just three good keys
  // (3 and 3), reject the screen.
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
  // An empty list in the answer gives an empty result, which is not the same as nullopt.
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
  // The callback captures the reply and not this object, so the answer can still be parsed and
  // delivered after this object is gone.
  messenger_->invoke(
      di::kName, di::kGetScreens, {},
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
