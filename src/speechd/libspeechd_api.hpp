// The few parts of libspeechd's C API (libspeechd.h, speech-dispatcher 0.8 and later) that the
// game calls, declared here so that it builds without the library's headers and loads the
// library only when speech is asked for. The values and signatures are the library's own.
#pragma once

namespace zarnovik::libspeechd {

// An opaque connection; only the library looks inside.
struct Connection;

enum ConnectionMode : int { ModeSingle = 0 };

enum Priority : int {
  PriorityImportant = 1,
  // Queued and never cut by later messages; it cancels waiting or speaking text.
  PriorityMessage = 2,
  // Waits behind messages; a newer text cancels an older one, spoken or waiting.
  PriorityText = 3,
};

// spd_open2(client, connection, user, mode, address, autospawn, &error): address nullptr is
// the library's default, which SPEECHD_ADDRESS overrides; on failure it returns nullptr and
// an error text that the caller frees.
using OpenFunction = Connection* (*)(const char*, const char*, const char*, ConnectionMode, const void*, int,
                                     char**);
// spd_say(connection, priority, text): 0 or a message id on success, -1 on failure.
using SayFunction = int (*)(Connection*, Priority, const char*);
using CloseFunction = void (*)(Connection*);

inline constexpr const char* kLibraryName = "libspeechd.so.2";
inline constexpr const char* kOpenName = "spd_open2";
inline constexpr const char* kSayName = "spd_say";
inline constexpr const char* kCloseName = "spd_close";

}  // namespace zarnovik::libspeechd
