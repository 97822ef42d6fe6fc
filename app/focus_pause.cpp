/*
 * Turns the focus changes Input reports into one pause and one matching resume, with paused_
 * remembering which comes next. Without Input it does nothing; without Audio only time stops.
 */
#include "app/focus_pause.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"

namespace yoink {

void FocusPause::BeginFrame() {
  Input* input = engine_.GetSystem<Input>();
  if (!input) return;
  Audio* audio = engine_.GetSystem<Audio>();
  // Testing paused_ keeps a repeated loss from saving the stopped scale of 0 and the muted flags
  // as the state to restore.
  if (input->FocusLost() && !paused_) {
    paused_ = true;
    savedTimeScale_ = engine_.GetTime().timeScale;
    engine_.GetTime().timeScale = 0.0f;
    if (audio) {
      savedSoundMuted_ = audio->SoundMuted();
      savedMusicMuted_ = audio->MusicMuted();
      audio->SetSoundMuted(true);
      audio->SetMusicMuted(true);
    }
    engine_.GetLog().Info("paused: the window lost focus");
  } else if (input->FocusGained() && paused_) {
    paused_ = false;
    engine_.GetTime().timeScale = savedTimeScale_;
    if (audio) {
      audio->SetSoundMuted(savedSoundMuted_);
      audio->SetMusicMuted(savedMusicMuted_);
    }
    engine_.GetLog().Info("resumed: the window has focus again");
  }
}

}  // namespace yoink
