// A DLL as an attacker would plant it beside zarnovik.exe (in a Downloads folder), named after
// a DLL of Windows that is no KnownDLL: loaded, it leaves a file beside itself, which the zip's
// test looks for after running the exe. Built as winmm.dll, the one such DLL the exe once
// imported.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID /*reserved*/) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(self, path.data(), MAX_PATH);
  path.resize(length);
  path.resize(path.find_last_of(L'\\') + 1);
  path += L"planted-dll-ran";
  const HANDLE marker = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  return TRUE;
}
