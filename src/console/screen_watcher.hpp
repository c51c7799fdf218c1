// Something that follows what the player is shown, as a sighted player would: the describer
// that speaks the screen. The console tells it of every frame it presents and lets it take the
// keys that are its own; backends know nothing of it.
#pragma once

#include <string_view>

namespace zarnovik {

class ScreenBuffer;

class ScreenWatcher {
 public:
  ScreenWatcher() = default;
  ScreenWatcher(const ScreenWatcher&) = delete;
  ScreenWatcher& operator=(const ScreenWatcher&) = delete;
  ScreenWatcher(ScreenWatcher&&) = delete;
  ScreenWatcher& operator=(ScreenWatcher&&) = delete;
  virtual ~ScreenWatcher() = default;

  // Called by limitFrames, and so by every key wait, right after the backend has presented
  // the screen, or the size notice in its place. keysWaiting: keys have arrived that the game has not taken
  // yet, so what the screen shows is about to be superseded. Never waits.
  virtual void screenShown(const ScreenBuffer& screen, bool keysWaiting) = 0;
  // Called by inkey with each key as it leaves the queue, and with each key typed over the
  // size notice (which the game never sees). True when the key was the watcher's own: the
  // game never sees it, and inkey returns "" for it, so no turn passes.
  virtual bool claimsKey(std::string_view key) = 0;
};

}  // namespace zarnovik
