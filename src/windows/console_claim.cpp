#include "windows/console_claim.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace zarnovik {

namespace {

// In the session's own namespace, which every process of a console shares.
std::wstring claimNameOf(DWORD processId) {
  return L"Local\\zarnovik-playing-" + std::to_wstring(processId);
}

// The processes attached to this console, this one among them; none where the console cannot
// tell.
std::vector<DWORD> consoleProcesses() {
  std::vector<DWORD> processes(16);
  while (true) {
    const DWORD count = GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size()));
    if (count == 0) return {};
    if (count <= processes.size()) {
      processes.resize(count);
      return processes;
    }
    processes.resize(count + 16);
  }
}

bool isClaimedByAnother() {
  const DWORD self = GetCurrentProcessId();
  for (const DWORD process : consoleProcesses()) {
    if (process == self) continue;
    if (const HANDLE claim = OpenMutexW(SYNCHRONIZE, FALSE, claimNameOf(process).c_str())) {
      CloseHandle(claim);
      return true;
    }
  }
  return false;
}

}  // namespace

ConsoleClaim::ConsoleClaim() {
  if (isClaimedByAnother()) throw std::runtime_error("another game is playing in this console");
  // Without a claim of its own the game still plays; only a second game would not see it.
  mutex_ = CreateMutexW(nullptr, FALSE, claimNameOf(GetCurrentProcessId()).c_str());
}

ConsoleClaim::~ConsoleClaim() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

}  // namespace zarnovik
