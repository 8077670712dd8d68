// A running engine (the fixture application on the offscreen platform) with
// the plug-ins under test registered, and a way to wait for replies.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <optional>

#include "common_test_support.h"
#include "display_info_plugin.h"
#include "ui_channels.h"
#include "ui_engine.h"
#include "window_manager_plugin.h"

namespace plugin_test {

// Runs events until `value` holds something (or a generous deadline passes).
template <class T>
bool await(const std::optional<T>& value) {
  return kaltor::test::waitUntil([&] { return value.has_value(); });
}

class EngineFixture : public ::testing::Test {
 protected:

  void SetUp() override {
    UiEngineProperties p{};
    p.struct_size = sizeof p;
    p.assets_path = "data/app_assets";
    p.app_library_path = KALTOR_FIXTURE_APP;
    controller = UiViewControllerCreate(400, 300, &p);
    ASSERT_NE(controller, nullptr);
    UiEngineRef engine = UiViewControllerGetEngine(controller);
    DisplayInfoPluginRegisterWithRegistrar(UiEngineGetPluginRegistrar(engine, "display_info"));
    UiPluginRegistrarRef registrar = UiEngineGetPluginRegistrar(engine, "window_manager");
    WindowManagerPluginRegisterWithRegistrar(registrar);
    messenger = ui::RegistrarMessenger(registrar);
    window = ui::RegistrarWindow(registrar);
    UiViewShow(UiViewControllerGetView(controller));
  }

  void TearDown() override { UiViewControllerDestroy(controller); }

  // Calls a channel directly and waits for the answer.
  ui::MethodResponse call(const QString& channel, const QString& method, const QVariant& arguments = {}) {
    std::optional<ui::MethodResponse> response;
    messenger->invoke(channel, method, arguments, [&](const ui::MethodResponse& r) { response = r; });
    EXPECT_TRUE(await(response));
    return response.value_or(ui::MethodResponse::error("timeout", "no answer"));
  }

  UiViewControllerRef controller = nullptr;
  ui::Messenger* messenger = nullptr;
  QWindow* window = nullptr;
};

}  // namespace plugin_test
