// Spot line pick-up: the fields of a spot line, one cut at a time.
#include "spotlog/spot_line_pickup.h"

void CutField(std::string& s) {
    const size_t separator = s.find(';');
    if (separator != std::string::npos) {
        s.erase(0, separator + 1);
    }
}

std::string FirstField(std::string_view s) {
    const size_t separator = s.find(';');
    if (separator == std::string_view::npos) {
        return {};
    }
    return std::string(s.substr(0, separator));
}

void PickUpSpotLine(std::string_view line, SpotLineSink& sink) {
    std::string s(line);
    CutField(s);
    sink.SetSpottedCallsign(FirstField(s));
    CutField(s);
    sink.SetFrequency(FirstField(s));
    CutField(s);
    sink.SetReportedSnr(StrToInt(FirstField(s)));
    CutField(s);
    CutField(s);
    sink.SetLocator(FirstField(s));
    CutField(s);
    sink.SetSpotTxPower(StrToInt(FirstField(s)));
}
