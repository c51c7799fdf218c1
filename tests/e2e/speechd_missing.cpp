// Preloaded (LD_PRELOAD) into the game under test: libspeechd cannot be loaded, as where
// speech-dispatcher is not installed. Every other library loads as it would.
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
  if (file != nullptr && std::strstr(file, "libspeechd") != nullptr) return nullptr;
  using Open = void* (*)(const char*, int);
  static const auto realOpen = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));  // NOLINT: dlsym's type
  return realOpen(file, mode);
}
