// The local stores of synced values (reader settings, bookmarks, athkaar font,
// dua collections) call this after each write that succeeded; the account
// side uploads the stored state when a sign-in exists. A failed local write
// never calls it.
#pragma once

namespace kaltor {

class PreferenceUploadHook {
 public:
  virtual ~PreferenceUploadHook() = default;
  virtual void localPreferencesSaved() = 0;
};

// Does nothing: no account yet.
class NoPreferenceUpload final : public PreferenceUploadHook {
 public:
  void localPreferencesSaved() override {}
};

}  // namespace kaltor
