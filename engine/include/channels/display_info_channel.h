// The display-information channel's name, shared by the plug-in and the
// application's client.
#pragma once

#include <QString>

namespace ui::channels::display_info {

inline const QString kName = QStringLiteral("kaltor/display_info");

}  // namespace ui::channels::display_info
