// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the wspr.live queries made from typed areas and a callsign: the openings and their
// comparison with the usual (From and To) and the station measurement (callsign, From, radius).
// Whatever the bytes: an area is taken exactly when it is a locator; the measurement's checks
// refuse what they should, in their order; and a query that is made holds the typed texts only
// inside its string literals, its other text being that of a reference query of the same shape,
// while its request carries exactly that SQL.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/locator_area.h"
#include "sources/station_measurement.h"
#include "sources/wspr_live/callsign.h"
#include "sources/wspr_live/now_query.h"
#include "sources/wspr_live/openings_query.h"
#include "sources/wspr_live/station_query.h"
#include "sql_text.h"

using fuzzsql::Check;
using fuzzsql::Decoded;
using fuzzsql::Lex;
using fuzzsql::Lexed;
using fuzzsql::Upper;

namespace {

bool Between(char c, char low, char high) {
    return c >= low && c <= high;
}

// The locator grammar, written out: two letters A-R, two digits, two letters A-X, either case.
bool IsLocatorText(std::string_view text) {
    const auto letter = [](char c, char last) {
        return Between(c, 'A', last) || Between(c, 'a', static_cast<char>(last - 'A' + 'a'));
    };
    if (text.size() != 2 && text.size() != 4 && text.size() != 6) {
        return false;
    }
    if (!letter(text[0], 'R') || !letter(text[1], 'R')) {
        return false;
    }
    if (text.size() >= 4 && (!Between(text[2], '0', '9') || !Between(text[3], '0', '9'))) {
        return false;
    }
    return text.size() < 6 || (letter(text[4], 'X') && letter(text[5], 'X'));
}

// `sql` read back against the reference's SQL: the same text outside the literals, and each
// literal the reference's, a stand-in of the reference replaced by what the query was made with.
bool MatchesReference(const std::string& sql, const std::string& reference,
                      const std::vector<std::pair<std::string, std::string>>& standIns) {
    const Lexed lexed = Lex(sql);
    const Lexed expected = Lex(reference);
    if (lexed.outside != expected.outside || lexed.literals.size() != expected.literals.size()) {
        return false;
    }
    for (std::size_t i = 0; i < expected.literals.size(); ++i) {
        std::string literal = expected.literals[i];
        for (const auto& [standIn, made] : standIns) {
            if (literal == standIn) {
                literal = made;
                break;
            }
        }
        if (lexed.literals[i] != literal) {
            return false;
        }
    }
    return true;
}

void CheckRequest(const HttpUrl& request, const std::string& sql) {
    const std::string_view prefix = "/?query=";
    Check(request.target.starts_with(prefix));
    Check(Decoded(std::string_view(request.target).substr(prefix.size())) == sql);
}

// A reference area of the same shape as `area`: a field for a field, a square for a square.
LocatorArea ReferenceLike(const LocatorArea& area, std::string_view field,
                          std::string_view square) {
    return LocatorArea::Checked(area.IsField() ? field : square);
}

void CheckOpenings(const LocatorArea& from, const LocatorArea& to, int span) {
    const OpeningsQuery query{from, to, span};
    const OpeningsQuery reference{ReferenceLike(from, "FN", "FN42"),
                                  ReferenceLike(to, "JO", "JO22"), span};
    const std::vector<std::pair<std::string, std::string>> standIns = {
        {reference.from.Text(), from.Text()}, {reference.to.Text(), to.Text()}};

    const std::string openings = BuildOpeningsSql(query);
    Check(MatchesReference(openings, BuildOpeningsSql(reference), standIns));
    CheckRequest(BuildOpeningsRequest(query), openings);

    const std::string comparison = BuildComparisonSql(query);
    Check(MatchesReference(comparison, BuildComparisonSql(reference), standIns));
    const std::optional<HttpUrl> request = BuildComparisonRequest(query);
    Check(request.has_value() == BuildComparisonRequest(reference).has_value());
    if (request) {
        CheckRequest(*request, comparison);
    }
}

void CheckStation(std::string_view callsign, std::string_view from, int radiusKm) {
    StationQueryCheck checked;
    try {
        checked = CheckStationQuery(callsign, from, radiusKm);
    } catch (const WsprLiveCallsignError&) {
        Check(!callsign.empty() && !IsWsprLiveCallsign(callsign));
        return;
    } catch (const LocatorError&) {
        Check(!callsign.empty() && IsWsprLiveCallsign(callsign) && !IsLocatorText(from));
        return;
    }
    if (!checked.query) {
        Check(callsign.empty()
                  ? checked.refusal == kNoCallsignToMeasureText
                  : IsWsprLiveCallsign(callsign) && IsLocatorText(from) && from.size() == 2 &&
                        checked.refusal == kMeasuringNeedsSquareText);
        return;
    }
    Check(!callsign.empty() && IsWsprLiveCallsign(callsign) && IsLocatorText(from) &&
          from.size() >= 4);
    const StationQuery& query = *checked.query;
    Check(query.Callsign() == Upper(std::string(callsign)));
    Check(query.Square().Text() == Upper(std::string(from.substr(0, 4))));

    const std::string sql = BuildStationSql(query);
    // The square is a checked area already; the callsign is the typed text that must stay in its
    // literals, so the reference is the same square measured for another callsign.
    const StationQuery reference =
        *CheckStationQuery("K1ABC", query.Square().Text(), radiusKm).query;
    Check(MatchesReference(sql, BuildStationSql(reference), {{"K1ABC", query.Callsign()}}));
    CheckRequest(BuildStationRequest(query), sql);
}

}  // namespace

// The input: one byte for the radius and the span, then the callsign, the From text and the To
// text, split at NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int radiusKm =
        kNeighbourRadii[static_cast<uint8_t>(bytes[0]) % kNeighbourRadii.size()].km;
    const int span = (static_cast<uint8_t>(bytes[0]) / 4) % static_cast<int>(kOpeningsSpans.size());
    std::vector<std::string_view> fields;
    std::string_view rest = bytes.substr(1);
    for (int i = 0; i < 2; ++i) {
        const std::size_t split = rest.find('\0');
        fields.push_back(rest.substr(0, split));
        rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    }
    fields.push_back(rest);
    const std::string_view callsign = fields[0];
    const std::string_view fromText = fields[1];
    const std::string_view toText = fields[2];

    const std::optional<LocatorArea> from = LocatorArea::Of(fromText);
    const std::optional<LocatorArea> to = LocatorArea::Of(toText);
    Check(from.has_value() == IsLocatorText(fromText));
    Check(to.has_value() == IsLocatorText(toText));
    if (from) {
        Check(from->Text() == Upper(std::string(fromText.substr(0, 4))));
    }
    if (from && to) {
        CheckOpenings(*from, *to, span);
    }
    CheckStation(callsign, fromText, radiusKm);
    return 0;
}
