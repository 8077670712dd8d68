/*
 * Picks one of several values by window width; the first matching test wins.
 */
#include "shell/breakpoints.h"

namespace kaltor {

QVariant Breakpoints::responsive(double width, const QVariant& regular, const QVariant& compact,
                                 const QVariant& tabletValue, const QVariant& largeDesktopValue) {
  const bool hasLarge = largeDesktopValue.isValid() && !largeDesktopValue.isNull();
  if (largeDesktopWidth(width) && hasLarge) return largeDesktopValue;
  // Tested before narrow because the two overlap: 1050 is both and gets the regular value.
  if (desktop(width)) return regular;
  if (tablet(width)) return tabletValue;
  if (narrow(width)) return compact;
  return regular;
}

}  // namespace kaltor
