// Reading the fields of a spot line into the calculator's inputs.
//
// PickUpSpotLine walks a spot line field by field and hands the spotted
// callsign, frequency, SNR, locator and power to a sink, in that order. It
// knows no window: clamping the numbers to a control's range and the
// recalculation afterwards are the sink's owner's business.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "spotlog/str_to_int.h"

// Where the fields of a picked-up spot line go.
class SpotLineSink {
  public:
    virtual ~SpotLineSink() = default;
    // Both callsign edits take the spotted station's callsign.
    virtual void SetSpottedCallsign(const std::string& callsign) = 0;
    virtual void SetFrequency(const std::string& frequency) = 0;
    virtual void SetReportedSnr(int64_t snr) = 0;
    virtual void SetLocator(const std::string& locator) = 0;
    virtual void SetSpotTxPower(int64_t dbm) = 0;
};

// Field 2 is the callsign, 3 the frequency, 4 the SNR, 6 the locator and 7
// the power in dBm; a ";" must follow field 7. Throws ConversionError when the
// SNR or the power is not an integer, after the setters of the fields before
// it have run.
void PickUpSpotLine(std::string_view line, SpotLineSink& sink);

// Deletes from the start up to and including the first ";"; without a ";"
// the text stays as it is.
void CutField(std::string& s);

// The text before the first ";"; empty when there is no ";".
std::string FirstField(std::string_view s);
