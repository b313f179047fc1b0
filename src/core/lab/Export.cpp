// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/Export.h"

#include <cstdio>

namespace tilora::lab {

// Turns run records into CSV and JSON text by walking the columns in the one order ColumnAt gives,
// so the CSV header, the CSV rows and the JSON keys line up. The two forms share the column
// functions and differ in how a cell is quoted and in how JSON tells numbers from strings.
std::string CsvHeader() {
  std::string h;
  for (int i = 0; i < kColumns; ++i) h += std::string(i ? "," : "") + ColumnName(ColumnAt(i));
  return h + "\n";
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string q = "\"";
  for (const char ch : text) {
    if (ch == '"') q += '"';
    q += ch;
  }
  return q + "\"";
}

std::string CsvRow(const RunRecord& r) {
  std::string line;
  for (int i = 0; i < kColumns; ++i) line += (i ? "," : "") + CsvField(ColumnText(r, ColumnAt(i)));
  return line + "\n";
}

std::string ToCsv(const std::vector<RunRecord>& rows) {
  std::string text = CsvHeader();
  for (const RunRecord& r : rows) text += CsvRow(r);
  return text;
}

std::string JsonString(std::string_view s) {
  std::string r = "\"";
  for (const char ch : s) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the test against
    // 0x20 and be escaped as a control character.
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      r += '\\';
      r += ch;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      r += buf;
    } else {
      r += ch;
    }
  }
  return r + "\"";
}

std::string JsonRow(const RunRecord& r) {
  std::string j = "{";
  for (int i = 0; i < kColumns; ++i) {
    const Column c = ColumnAt(i);
    const Cell cell = ColumnCell(r, c);
    j += (i ? "," : "") + JsonString(ColumnName(c)) + ":";
    // The kind alone does not decide: a number cell whose text is ">=52" must be quoted, or the
    // JSON would not parse.
    const bool number = cell.kind == Cell::Kind::kNumber && cell.text.find_first_of("<>") == std::string::npos;
    if (cell.kind == Cell::Kind::kEmpty) j += "null";
    else if (number) j += cell.text;  // written as the CSV writes it: plain decimal digits
    else j += JsonString(cell.text);
  }
  return j + "}";
}

std::string ToJson(const std::vector<RunRecord>& rows) {
  if (rows.empty()) return "[]\n";
  std::string text = "[\n";
  for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? ",\n" : "") + JsonRow(rows[i]);
  return text + "\n]\n";
}

}  // namespace tilora::lab
