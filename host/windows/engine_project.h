// What the engine is started with: its assets folder, the ICU data file and the
// application library, all inside one folder next to the program, plus the
// arguments handed to the application's entry point.
#pragma once

#include <string>
#include <vector>

namespace kaltor {

class EngineProject {
 public:
  // folder is relative to the program's folder, e.g. "data".
  explicit EngineProject(const std::string& folder);

  const std::string& assets_path() const { return assets_path_; }
  const std::string& icu_data_path() const { return icu_data_path_; }
  const std::string& app_library_path() const { return app_library_path_; }
  // Empty: the application's default entry point.
  const std::string& entrypoint() const { return entrypoint_; }

  const std::vector<std::string>& entrypoint_arguments() const { return entrypoint_arguments_; }
  void set_entrypoint_arguments(std::vector<std::string> arguments) { entrypoint_arguments_ = std::move(arguments); }

 private:
  std::string assets_path_;
  std::string icu_data_path_;
  std::string app_library_path_;
  std::string entrypoint_;
  std::vector<std::string> entrypoint_arguments_;
};

}  // namespace kaltor
