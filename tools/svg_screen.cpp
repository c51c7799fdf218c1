// Each row becomes one <rect> per run of a non-black background and one <text> per run of
// characters in the same style; blanks are not drawn at all, they only move the next run on.
#include "svg_screen.hpp"

#include <cstddef>
#include <cstdio>
#include <string>

#include "console/utf8.hpp"

namespace zarnovik {

namespace {

constexpr double kCellWidth = 9.6;
constexpr double kCellHeight = 20.0;
constexpr double kFontSize = 16.0;
constexpr double kBaseline = 15.5;
constexpr double kPadding = 12.0;
const driver::Rgb kScreenBackground{0, 0, 0};

std::string formatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string result = text;
  if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0) result.resize(result.size() - 2);
  return result;
}

std::string formatColor(const driver::Rgb& color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
  return text;
}

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case U'&':
      out += "&amp;";
      break;
    case U'<':
      out += "&lt;";
      break;
    case U'>':
      out += "&gt;";
      break;
    default:
      // Control characters are not allowed in XML; a terminal shows them as nothing anyway.
      if (c < 0x20 || c == 0x7F) {
        out += ' ';
      } else {
        appendUtf8(out, c);
      }
  }
}

double cellX(std::size_t column) {
  return kPadding + static_cast<double>(column) * kCellWidth;
}
double cellY(std::size_t row) {
  return kPadding + static_cast<double>(row) * kCellHeight;
}

void appendBackgrounds(std::string& out, const std::vector<SvgCell>& cells, std::size_t row) {
  std::size_t column = 0;
  while (column < cells.size()) {
    const driver::Rgb color = cells[column].background;
    std::size_t end = column + 1;
    while (end < cells.size() && cells[end].background == color) ++end;
    if (!(color == kScreenBackground)) {
      out += "<rect x=\"" + formatNumber(cellX(column)) + "\" y=\"" + formatNumber(cellY(row)) +
             "\" width=\"" + formatNumber(static_cast<double>(end - column) * kCellWidth) + "\" height=\"" +
             formatNumber(kCellHeight) + "\" fill=\"" + formatColor(color) + "\"/>\n";
    }
    column = end;
  }
}

bool isBlank(const SvgCell& cell) {
  return cell.character == U' ' || cell.character == U'\0';
}

// One <text> per run of adjacent characters in the same style. Its textLength pins the run to
// its cells, so a font a little wider or narrower than the grid cannot shift the columns.
void appendTexts(std::string& out, const std::vector<SvgCell>& cells, std::size_t row) {
  std::size_t column = 0;
  while (column < cells.size()) {
    if (isBlank(cells[column])) {
      ++column;
      continue;
    }
    const SvgCell& first = cells[column];
    std::size_t end = column;
    std::string text;
    while (end < cells.size() && !isBlank(cells[end]) && cells[end].foreground == first.foreground &&
           cells[end].bold == first.bold) {
      appendEscaped(text, cells[end].character);
      ++end;
    }
    out +=
        "<text x=\"" + formatNumber(cellX(column)) + "\" y=\"" + formatNumber(cellY(row) + kBaseline) + "\"";
    if (end - column > 1) {
      out += " textLength=\"" + formatNumber(static_cast<double>(end - column) * kCellWidth) +
             "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    out += " fill=\"" + formatColor(first.foreground) + "\"" + (first.bold ? " font-weight=\"bold\"" : "") +
           ">" + text + "</text>\n";
    column = end;
  }
}

}  // namespace

std::string renderSvg(const SvgScreen& screen, const std::string& title) {
  const std::size_t columns = screen.empty() ? 0 : screen.front().size();
  const double width = 2 * kPadding + static_cast<double>(columns) * kCellWidth;
  const double height = 2 * kPadding + static_cast<double>(screen.size()) * kCellHeight;

  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + formatNumber(width) + "\" height=\"" +
         formatNumber(height) + "\" viewBox=\"0 0 " + formatNumber(width) + " " + formatNumber(height) +
         "\" role=\"img\">\n";
  out += "<title>";
  for (const char c : title) {
    // Bytes of UTF-8 pass as they are; only the markup characters need escaping.
    if (c == '&' || c == '<' || c == '>') {
      appendEscaped(out, static_cast<char32_t>(c));
    } else {
      out += c;
    }
  }
  out += "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" rx=\"6\" fill=\"" + formatColor(kScreenBackground) + "\"/>\n";
  out += "<g font-family=\"'DejaVu Sans Mono', Menlo, Consolas, 'Liberation Mono', monospace\" font-size=\"" +
         formatNumber(kFontSize) + "\">\n";
  for (std::size_t row = 0; row < screen.size(); ++row) appendBackgrounds(out, screen[row], row);
  for (std::size_t row = 0; row < screen.size(); ++row) appendTexts(out, screen[row], row);
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace zarnovik
