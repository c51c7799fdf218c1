// Prints the codes of the keys that are not characters, by their names in
// console/extended_key.hpp, as JSON {"Home": 71, ...}: what the browser tests hold the page's
// key table to, so that a key means the same in the browser as on the terminal and Windows.
#include <cstdio>
#include <string>
#include <utility>

#include "console/extended_key.hpp"

int main() {
  using zarnovik::ExtendedKey;
  // The keys a browser reports by name; Alt combinations and the function keys but F2 (the
  // describer's) stay the browser's, and the terminal's other codes have no browser key.
  const std::pair<const char*, ExtendedKey> keys[] = {
      {"Home", ExtendedKey::Home},         {"Up", ExtendedKey::Up},
      {"PageUp", ExtendedKey::PageUp},     {"Left", ExtendedKey::Left},
      {"Center", ExtendedKey::Center},     {"Right", ExtendedKey::Right},
      {"End", ExtendedKey::End},           {"Down", ExtendedKey::Down},
      {"PageDown", ExtendedKey::PageDown}, {"Insert", ExtendedKey::Insert},
      {"Delete", ExtendedKey::Delete},     {"KeypadEnter", ExtendedKey::KeypadEnter},
  };
  std::string json;
  for (const auto& [name, key] : keys) {
    json += json.empty() ? "{" : ",";
    json += "\"" + std::string(name) + "\":" + std::to_string(static_cast<int>(key));
  }
  json += ",\"F2\":" + std::to_string(zarnovik::functionKeyCode(2));
  std::printf("%s}\n", json.c_str());
}
