// The Quillmark Build and the Italian translation: which of them the Mods folder holds, and which is played.
#pragma once

#include "kernel/settings/ModSettings.h"
#include "mods/ModList.h"

namespace corvath {

class UGameDiscsSubsystem;

class UGameModsSubsystem {
public:
    /// Logs what it finds and applies it. A later change of the settings takes effect at the next start.
    UGameModsSubsystem(const std::string& modsFolder, UGameDiscsSubsystem& discs, const ModSettings& settings);

    /// To be called again after a rescan.
    void ApplyModsToDiscs();

    const std::optional<QuillmarkFiles>& Quillmark() const { return mods_.quillmark; }
    bool HasItalian() const { return mods_.italian.has_value(); }
    /// The player's choices, with the mods that are missing or refused switched off.
    const ModSettings& Settings() const { return settings_; }

private:
    void ChooseItalian();
    void ChooseQuillmark(const std::string& modsFolder);
    void WarnOfUnknownQuillmarkParts() const;

    UGameDiscsSubsystem& discs_;
    ContentMods mods_;
    ModSettings settings_;
};

} // namespace corvath
