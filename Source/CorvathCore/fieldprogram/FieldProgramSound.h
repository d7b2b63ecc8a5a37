// What the Field program itself does with the game's sound: it keeps the field's effects registered while it runs,
// and passes the music on between programs. In a game without sound all of it does nothing.
#pragma once

#include "base/Result.h"

namespace corvath {

class GameSound;
struct FieldSoundLinks;

class FieldProgramSound {
public:
    explicit FieldProgramSound(GameSound* sound);
    FieldProgramSound(const FieldProgramSound&) = delete;
    FieldProgramSound& operator=(const FieldProgramSound&) = delete;
    ~FieldProgramSound() { releaseEffects(); }

    FieldSoundLinks links() const;
    /// Before the next program starts, which may register the same file.
    void releaseEffects();

    void setRequestedSong(std::optional<u16> song);
    Outcome restartSong(s32 song);
    /// Starts a battle's song. The field's own stays the requested one, and goes on afterwards.
    Outcome interruptWith(s32 song);
    Outcome restoreSharedBank();
    void stopSong();

private:
    GameSound* sound_;
    bool effectFileRegistered_ = false;
};

} // namespace corvath
