#include "gui_application.h"

#include <QGuiApplication>
#include <QQuickStyle>

#include <string>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace ui {
namespace {

std::string programPath() {
#if defined(__linux__)
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return std::string(buffer, static_cast<size_t>(n));
#endif
  return "kaltor";
}

}  // namespace

void ensureGuiApplication() {
  static bool styled = false;
  if (!styled) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    styled = true;
  }
  if (QCoreApplication::instance()) return;
  // QGuiApplication keeps references to argc and argv: both live as long as
  // the process.
  static std::string program = programPath();
  static int argc = 1;
  static char* argv[] = {program.data(), nullptr};
  new QGuiApplication(argc, argv);
}

}  // namespace ui
