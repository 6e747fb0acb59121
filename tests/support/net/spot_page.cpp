// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded spot rows and the legacy HTML page that carries them.
#include "spot_page.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// SplitMix64: small, and the same sequence on every platform and library,
// unlike the standard distributions.
class Random {
  public:
    // The seed is the whole starting state, so two generators made with the same seed give the
    // same sequence of numbers.
    explicit Random(uint64_t seed) : state_(seed) {}

    // Each call first moves the state on by a fixed step and then mixes a copy of it. The result
    // depends only on the seed and the number of earlier calls.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A whole number from low to high, both included.
    int Between(int low, int high) {
        // The range must have high >= low. For example, Between(-30, 10) spans 41 values: Next() %
        // 41 gives 0 to 40, and adding -30 gives -30 to 10.
        return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
    }

    // The index is Next() % N, so N must not be zero. The reference points into the array, and
    // every array passed in this file is a namespace-level constant.
    template <typename T, size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[Next() % N];
    }

  private:
    uint64_t state_;
};

// Each callsign starts with one of these prefixes, chosen evenly.
constexpr std::array<std::string_view, 30> kPrefixes = {
    "K",  "W",  "N",  "AA", "KD", "VE", "G",  "M",  "DL", "DK", "F",  "EA", "I",  "PA", "ON",
    "OZ", "LA", "SM", "OH", "SP", "OK", "HA", "JA", "VK", "ZL", "LU", "PY", "ZS", "UA", "4X"};

// Portable and visiting operation adds a "/" part before or after the call.
constexpr std::array<std::string_view, 4> kSuffixes = {"/P", "/M", "/QRP", "/2"};
// These are put in front of the whole call, as in "F/DL3ABC".
constexpr std::array<std::string_view, 3> kVisitingPrefixes = {"F/", "DL/", "EA8/"};

// Dial frequencies of the WSPR sub-bands in Hz; the signal sits 1400 to 1600 Hz
// above.
constexpr std::array<int64_t, 14> kDialHz = {136000,   474200,   1836600,  3568600,  5287200,
                                             7038600,  10138700, 14095600, 18104600, 21094600,
                                             24924600, 28124600, 50293000, 70091000};

// The empty entry gives an empty version cell in about one row in five.
constexpr std::array<std::string_view, 5> kVersions = {"2.6.1", "2.5.4", "2.7.0", "1.9.1", ""};

// Each character is drawn on its own from first to last, both included. A count of zero gives an
// empty string.
std::string Letters(Random& random, int count, char first, char last) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += static_cast<char>(random.Between(first, last));
    }
    return text;
}

// The call is a prefix, one digit and one to three letters, such as "DL" + "3" + "ABC". A draw of
// 0 or 1 out of 16 then adds a suffix ("DL3ABC/P"), a draw of 2 adds a visiting prefix, and any
// other draw leaves the call as it is.
std::string Callsign(Random& random) {
    std::string call(random.Pick(kPrefixes));
    call += static_cast<char>('0' + random.Between(0, 9));
    call += Letters(random, random.Between(1, 3), 'A', 'Z');
    switch (random.Between(0, 15)) {
        case 0:
        case 1:
            call += random.Pick(kSuffixes);
            break;
        case 2:
            call.insert(0, random.Pick(kVisitingPrefixes));
            break;
        default:
            break;
    }
    return call;
}

// Four characters ("JO59"), or six with the subsquare in lower case.
std::string Locator(Random& random, bool withSubsquare) {
    // The first two characters are letters A to R and the next two are digits. The optional
    // subsquare adds letters a to x.
    std::string locator = Letters(random, 2, 'A', 'R') + Letters(random, 2, '0', '9');
    if (withSubsquare) {
        locator += Letters(random, 2, 'a', 'x');
    }
    return locator;
}

std::string Frequency(Random& random) {
    // The signal is the dial frequency plus 1400 to 1600 Hz. The %06lld zero-pads the fraction:
    // 14095600 + 1500 = 14097100 gives "14.097100", and 474200 + 1400 gives "0.475600".
    const int64_t hz = random.Pick(kDialHz) + random.Between(1400, 1600);
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(hz / 1000000),
                  static_cast<long long>(hz % 1000000));
    return text;
}

std::string Watts(int dbm) {
    char text[32];
    // Watts are 10^((dBm - 30) / 10), printed to three decimals. For example, 37 gives 10^0.7,
    // "5.012"; 0 gives "0.001"; and 50 gives "100.000".
    std::snprintf(text, sizeof text, "%.3f", std::pow(10.0, (dbm - 30) / 10.0));
    return text;
}

std::string SignedDbm(int dbm) {
    // Zero also gets "+", so every power that MakeSpotRows draws (0 to 50) reads "+0" to "+50".
    std::string text = dbm >= 0 ? "+" : "";
    text += std::to_string(dbm);
    return text;
}

// "2026-12-14 04:32" minus the given minutes.
std::string DateBefore(int minutesBack) {
    using namespace std::chrono;
    // The date is worked out in whole minutes from a fixed start. For example, minutesBack 300
    // gives 23:32 on the day before: floor<days> finds that day, and 1412 minutes past midnight
    // splits into 23 hours and 32 minutes.
    const sys_days start = year{2026} / December / 14;
    const sys_time<minutes> when = start + hours{4} + minutes{32} - minutes{minutesBack};
    const sys_days day = floor<days>(when);
    const year_month_day ymd{day};
    const auto minuteOfDay = (when - day).count();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(minuteOfDay / 60), static_cast<int>(minuteOfDay % 60));
    return text;
}

enum class Align { Left, Right };

// Alignment of each cell, in table order; the boundary before a cell names it.
constexpr std::array<Align, 14> kCellAlign = {
    Align::Left,  Align::Left, Align::Right, Align::Right, Align::Right, Align::Left,  Align::Right,
    Align::Right, Align::Left, Align::Left,  Align::Right, Align::Right, Align::Right, Align::Left};

// The pointers run in the same order as kCellAlign, kHeadings and kUnits, and they point into
// `row`, so they are valid only while the row lives.
std::array<const std::string*, 14> Cells(const SpotRow& row) {
    return {&row.date, &row.call, &row.frequency, &row.snr,      &row.drift,
            &row.grid, &row.dbm,  &row.watts,     &row.reporter, &row.reporterGrid,
            &row.km,   &row.mi,   &row.mode,      &row.version};
}

constexpr std::array<std::string_view, 14> kHeadings = {
    "Date", "Call", "Frequency", "SNR", "Drift", "Grid", "dBm",
    "W",    "by",   "loc",       "km",  "mi",    "Mode", "Version"};
// This is the second header row. An empty entry gives a cell holding only the two &nbsp; paddings.
constexpr std::array<std::string_view, 14> kUnits = {
    "UTC", "", "MHz", "dB", "Hz/min", "", "", "", "reporter", "", "", "", "min", ""};

// Each text is wrapped in a header cell with &nbsp; on both sides.
std::string HeaderRow(const std::array<std::string_view, 14>& texts) {
    std::string line = "<tr>";
    for (const std::string_view text : texts) {
        line += "<th>&nbsp;";
        line += text;
        line += "&nbsp;</th>";
    }
    line += "</tr>";
    return line;
}

}  // namespace

// Every row makes the same calls to the one generator in a fixed order. Adding, removing or moving
// a draw therefore changes every row after it, and every seeded page. The rows come newest first
// because minutesBack only ever grows.
std::vector<SpotRow> MakeSpotRows(int count, uint64_t seed) {
    Random random(seed);
    std::vector<SpotRow> rows;
    rows.reserve(static_cast<size_t>(count));
    int minutesBack = 0;
    for (int i = 0; i < count; ++i) {
        // Several spots share a two-minute transmission period.
        if (i > 0 && random.Between(0, 5) == 0) {
            minutesBack += 2;
        }
        SpotRow row;
        row.date = DateBefore(minutesBack);
        row.call = Callsign(random);
        row.frequency = Frequency(random);
        row.snr = std::to_string(random.Between(-30, 10));
        row.drift = std::to_string(random.Between(-1, 1));
        // About one spotted locator in five has six characters. The reporter's locator always has
        // six.
        row.grid = Locator(random, random.Between(0, 4) == 0);
        const int dbm = random.Between(0, 50);
        row.dbm = SignedDbm(dbm);
        row.watts = Watts(dbm);
        row.reporter = Callsign(random);
        row.reporterGrid = Locator(random, true);
        const int km = random.Between(0, 19999);
        row.km = std::to_string(km);
        // Miles are km times 0.621371, rounded. For example, 1000 km gives 621.
        row.mi = std::to_string(static_cast<int>(std::lround(km * 0.621371)));
        row.mode.assign(1, '2');  // assigning a literal trips a false GCC 12 -Wrestrict
        row.version = std::string(random.Pick(kVersions));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SpotRowHtml(const SpotRow& row, bool evenRow) {
    // The row marker already opens cell 0 as left-aligned, so kCellAlign[0] is never read. Each
    // later cell's boundary takes its alignment from kCellAlign[i]: cell 2, the frequency, gets
    // align=right.
    std::string line = evenRow ? "<tr id=\"evenrow\"><td align=left>&nbsp;"
                               : "<tr id=\"oddrow\"><td align=left>&nbsp;";
    const auto cells = Cells(row);
    line += *cells[0];
    for (size_t i = 1; i < cells.size(); ++i) {
        line += kCellAlign[i] == Align::Left ? "&nbsp;</td><td align=left>&nbsp;"
                                             : "&nbsp;</td><td align=right>&nbsp;";
        line += *cells[i];
    }
    // The line always ends with these same 16 bytes.
    line += "&nbsp;</td></tr>";
    return line;
}

// No ";" follows the last cell, so an empty version leaves the line ending in ";".
std::string ExpectedSpotLine(const SpotRow& row) {
    const auto cells = Cells(row);
    std::string line = *cells[0];
    for (size_t i = 1; i < cells.size(); ++i) {
        line += ';';
        line += *cells[i];
    }
    return line;
}

std::string MakeSpotPage(const std::vector<SpotRow>& rows, std::string_view lineBreak) {
    std::string page;
    // This only guesses the capacity needed; a longer page still grows the string as usual.
    page.reserve(rows.size() * 400 + 2048);
    // Every line gets lineBreak after it, the last line included, so a page made with "\r\n" has
    // no bare "\n" in it.
    auto addLine = [&](std::string_view line) {
        page += line;
        page += lineBreak;
    };
    addLine("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    addLine("<html>");
    addLine("<head>");
    addLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
    addLine("<title>WSPR spot database</title>");
    addLine("<style type=\"text/css\">");
    addLine("#evenrow { background-color: #e8e8f0; }");
    addLine("#oddrow { background-color: #ffffff; }");
    addLine("td, th { font-family: monospace; font-size: 9pt; }");
    addLine("</style>");
    addLine("</head>");
    addLine("<body>");
    addLine("<h2>Spot database</h2>");
    addLine("<p>Most recent spots first. Times are UTC; power is the transmitter's report,");
    addLine("distances are great-circle between the locators.</p>");
    addLine("<table border=0 cellspacing=1 cellpadding=1>");
    addLine(HeaderRow(kHeadings));
    addLine(HeaderRow(kUnits));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row 0 is even, and the rows then alternate.
        addLine(SpotRowHtml(rows[i], i % 2 == 0));
    }
    addLine("</table>");
    addLine("<p>" + std::to_string(rows.size()) + " spots shown.</p>");
    addLine("</body>");
    addLine("</html>");
    return page;
}

// This is the same as building the rows with MakeSpotRows(rows, seed) and then the page from them,
// so equal arguments give equal bytes.
std::string MakeSpotPage(int rows, uint64_t seed, std::string_view lineBreak) {
    return MakeSpotPage(MakeSpotRows(rows, seed), lineBreak);
}
