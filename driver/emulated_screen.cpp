#include "driver/emulated_screen.hpp"

#include <cstddef>

#include "console/utf8.hpp"

namespace zarnovik::driver {

namespace {

constexpr char kEsc = '\x1b';
// Longer than any control sequence a program sends; what is cut off past it is passed on.
constexpr std::size_t kLongestHeldSequence = 256;

// libvterm 0.1 takes the empty colour-space field of the ITU form that xterm-direct sends
// (38:2::r:g:b) for the red, shifts the rest and drops the blue; the form without the field
// (38:2:r:g:b) means the same to every terminal, and libvterm reads it right.
void mendColorForms(std::string& parameters) {
  for (const std::string_view form : {"38:2::", "48:2::"}) {
    for (std::size_t at = parameters.find(form); at != std::string::npos;
         at = parameters.find(form, at + 1)) {
      if (at == 0 || parameters[at - 1] == ';') parameters.erase(at + form.size() - 1, 1);
    }
  }
}

bool isFinalByte(char c) {
  return c >= '\x40' && c <= '\x7e';
}

}  // namespace

EmulatedScreen::EmulatedScreen(int rows, int columns, ReplyHandler replies)
    : terminal_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(terminal_)),
      replies_(std::move(replies)) {
  vterm_set_utf8(terminal_, 1);
  vterm_output_set_callback(terminal_, forwardReply, this);
  callbacks_.settermprop = noteProperty;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // libvterm 0.1.4 loops for ever on REP ("ESC [ n b") before any character has been printed
  // (interix's smcup begins so): a blank printed at home first gives it one to repeat.
  vterm_input_write(terminal_, " \r", 2);
}

EmulatedScreen::~EmulatedScreen() {
  vterm_free(terminal_);
}

// Every control sequence is passed on whole, its colour forms mended; one cut off at the end
// of the bytes waits for the next write, which changes nothing on the screen meanwhile.
void EmulatedScreen::write(std::string_view bytes) {
  std::string text = std::move(heldBack_);
  heldBack_.clear();
  text.append(bytes);
  std::string mended;
  mended.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t escape = text.find(kEsc, at);
    mended.append(text, at, escape == std::string::npos ? std::string::npos : escape - at);
    if (escape == std::string::npos) break;
    if (escape + 1 == text.size()) {
      heldBack_ = text.substr(escape);
      break;
    }
    if (text[escape + 1] != '[') {
      mended.push_back(kEsc);
      at = escape + 1;
      continue;
    }
    std::size_t final = escape + 2;
    while (final < text.size() && !isFinalByte(text[final])) ++final;
    if (final == text.size()) {
      if (text.size() - escape < kLongestHeldSequence) {
        heldBack_ = text.substr(escape);
      } else {
        mended.append(text, escape);
      }
      break;
    }
    std::string parameters = text.substr(escape + 2, final - escape - 2);
    mendColorForms(parameters);
    mended += "\x1b[";
    mended += parameters;
    mended.push_back(text[final]);
    at = final + 1;
  }
  vterm_input_write(terminal_, mended.data(), mended.size());
  vterm_screen_flush_damage(screen_);
}

void EmulatedScreen::pressKey(VTermKey key, VTermModifier modifiers) {
  vterm_keyboard_key(terminal_, key, modifiers);
}

void EmulatedScreen::typeCharacter(char32_t character, VTermModifier modifiers) {
  vterm_keyboard_unichar(terminal_, character, modifiers);
}

void EmulatedScreen::resize(int rows, int columns) {
  vterm_set_size(terminal_, rows, columns);
}

ScreenCell EmulatedScreen::cell(int row, int column) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  ScreenCell out;
  out.character = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  out.bold = raw.attrs.bold != 0;
  if (VTERM_COLOR_IS_DEFAULT_FG(&raw.fg)) {
    out.foreground = ScreenCell::kDefaultColor;
  } else if (VTERM_COLOR_IS_INDEXED(&raw.fg)) {
    out.foreground = raw.fg.indexed.idx;
  } else {
    out.foreground = ScreenCell::kDirectColor;
  }
  VTermColor painted = raw.fg;
  vterm_screen_convert_color_to_rgb(screen_, &painted);
  out.rgb = {painted.rgb.red, painted.rgb.green, painted.rgb.blue};
  out.hasDefaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
  VTermColor background = raw.bg;
  vterm_screen_convert_color_to_rgb(screen_, &background);
  out.isBackgroundBlack = !out.hasDefaultBackground && background.rgb.red == 0 && background.rgb.green == 0 &&
                          background.rgb.blue == 0;
  return out;
}

std::string EmulatedScreen::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns(); ++column) appendUtf8(text, cell(row, column).character);
  return text;
}

std::string EmulatedScreen::screenDump() const {
  std::string dump;
  for (int row = 1; row <= rows(); ++row) {
    std::string line = rowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    dump += (row < 10 ? " " : "") + std::to_string(row) + "|" + line + "\n";
  }
  return dump;
}

std::pair<int, int> EmulatedScreen::cursorPosition() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return {position.row + 1, position.col + 1};
}

bool EmulatedScreen::isPenBold() const {
  VTermValue bold{};
  vterm_state_get_penattr(vterm_obtain_state(terminal_), VTERM_ATTR_BOLD, &bold);
  return bold.boolean != 0;
}

int EmulatedScreen::rows() const {
  int rowCount = 0;
  int columnCount = 0;
  vterm_get_size(terminal_, &rowCount, &columnCount);
  return rowCount;
}

int EmulatedScreen::columns() const {
  int rowCount = 0;
  int columnCount = 0;
  vterm_get_size(terminal_, &rowCount, &columnCount);
  return columnCount;
}

void EmulatedScreen::forwardReply(const char* bytes, std::size_t length, void* user) {
  auto& screen = *static_cast<EmulatedScreen*>(user);
  if (screen.replies_) screen.replies_(std::string_view(bytes, length));
}

int EmulatedScreen::noteProperty(VTermProp property, VTermValue* value, void* user) {
  auto& screen = *static_cast<EmulatedScreen*>(user);
  if (property == VTERM_PROP_CURSORVISIBLE) screen.cursorVisible_ = value->boolean != 0;
  if (property == VTERM_PROP_TITLE && value->string != nullptr) screen.windowTitle_ = value->string;
  if (property == VTERM_PROP_ALTSCREEN) {
    screen.alternateScreen_ = value->boolean != 0;
    screen.everUsedAlternateScreen_ = screen.everUsedAlternateScreen_ || screen.alternateScreen_;
  }
  return 1;
}

}  // namespace zarnovik::driver
