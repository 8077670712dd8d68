// The display-information channel: its name, its one method and the members
// of a screen's map, shared by the plug-in and the application's client.
//   getScreens -> a list of {name, x, y, width, height, availableX,
//                 availableY, availableWidth, availableHeight, scaleFactor,
//                 refreshRate, primary}.
#pragma once

#include <QString>

namespace ui::channels::display_info {

inline const QString kName = QStringLiteral("kaltor/display_info");

inline const QString kGetScreens = QStringLiteral("getScreens");

inline const QString kScreenName = QStringLiteral("name");
inline const QString kX = QStringLiteral("x");
inline const QString kY = QStringLiteral("y");
inline const QString kWidth = QStringLiteral("width");
inline const QString kHeight = QStringLiteral("height");
inline const QString kAvailableX = QStringLiteral("availableX");
inline const QString kAvailableY = QStringLiteral("availableY");
inline const QString kAvailableWidth = QStringLiteral("availableWidth");
inline const QString kAvailableHeight = QStringLiteral("availableHeight");
inline const QString kScaleFactor = QStringLiteral("scaleFactor");
inline const QString kRefreshRate = QStringLiteral("refreshRate");
inline const QString kPrimary = QStringLiteral("primary");

}  // namespace ui::channels::display_info
