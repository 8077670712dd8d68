// Surah number -> asset file name ("002_al_baqara.txt"), from the surah files
// shipped under assets/txt/, whose names start with the three-digit number.
#pragma once

#include "main_screen_controller.h"

namespace kaltor {

MainScreenController::SurahLookup surahFileLookup(const QString& assetsRoot);

}  // namespace kaltor
