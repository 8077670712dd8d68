/*
 * Builds the engine's three paths under one folder: "data" gives "data\app.so".
 */
#include "engine_project.h"

namespace kaltor {

EngineProject::EngineProject(const std::string& folder)
    : assets_path_(folder + "\\app_assets"),
      icu_data_path_(folder + "\\icudtl.dat"),
      app_library_path_(folder + "\\app.so") {}

}  // namespace kaltor
