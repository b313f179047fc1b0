// SPDX-License-Identifier: GPL-3.0-or-later
// The laboratory's rows as CSV and as JSON, the forms tilora-solve --batch --csv prints and the
// window exports.
//
// CSV: the header line, then one line per row, with the columns of RunRecord.h; each line ends
// with "\n". A field holding a comma, a double quote, a carriage return or a line feed is put in
// double quotes, a double quote inside it doubled (RFC 4180); every other field is written as it
// is. So a layout "(1,2,...)" and a heuristic set "linear,corner" are quoted.
//
// JSON: an array of objects, one per row, with the CSV's column names as keys in the same order.
// A number is a JSON number (seconds with six decimals, excess_percent with two); an empty field
// is null; everything else is a string: size, goal, heuristics, layout, outcome, and an optimal
// length or an excess that is only a bound (">=52", "<=7.02"), which is not a number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lab/RunRecord.h"

namespace tilora::lab {

// "case,size,goal,...,peak_rss_bytes\n".
std::string CsvHeader();
// One field, quoted when it needs to be.
std::string CsvField(std::string_view text);
// One row's line, with its "\n".
std::string CsvRow(const RunRecord& r);
// The header and every row, in the order given.
std::string ToCsv(const std::vector<RunRecord>& rows);

// A JSON string: the text in double quotes, with '"', '\' and the control characters escaped.
std::string JsonString(std::string_view text);
// One row's object, on one line, without a line end.
std::string JsonRow(const RunRecord& r);
// "[\n" + the objects, one a line, separated by ",\n" + "\n]\n"; "[]\n" without rows.
std::string ToJson(const std::vector<RunRecord>& rows);

}  // namespace tilora::lab
