// SPDX-License-Identifier: GPL-3.0-or-later
// The band openings window's station: my callsign, the neighbours' radius, the measurement and its
// use.
#include "ui/u_frmOpenings.h"

#include <gtk/gtk.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc/locator_area.h"
#include "gtkpp/error_report.h"
#include "sources/station_measurement.h"
#include "sources/wspr_live/station_query.h"
#include "text/ascii_case.h"
#include "ui/kept_station_store.h"

void TfrmOpenings::leMyCallChange() {
    KeepChoices();
    station_.Change([this](Station& mine) { mine.callsign = leMyCall.Text(); });
    ShowKeptMeasurement();
    ShowView();
}

void TfrmOpenings::cbNeighbourRadiusChange() {
    KeepChoices();
    ShowKeptMeasurement();
    ShowView();
}

void TfrmOpenings::chkMeasuredStationToggle() {
    KeepChoices();
    ShowView();
}

void TfrmOpenings::ShowKeptMeasurement() {
    measured_ = {};
    const std::optional<LocatorArea> square = LocatorArea::Of(leFromArea.Text());
    const std::string callsign = AsciiUpper(leMyCall.Text());
    if (!square || callsign.empty()) {
        return;
    }
    if (std::optional<KeptStation> kept = KeptStationFor(
            callsign, square->Text(), NeighbourRadiusAt(cbNeighbourRadius.ItemIndex()).km)) {
        measured_.kind = MeasurementHeld::Kind::Measured;
        measured_.kept = std::move(*kept);
        measured_.saved = true;
    }
}

// Refusals and failures end in the station's label, not in a dialog, but for a callsign or a
// locator the walls refuse, which take the same dialog as Get log's and Get openings'.
void TfrmOpenings::btnMeasureStationClick() {
    std::optional<StationQuery> query;
    std::string_view refusal;
    try {
        StationQueryCheck check =
            CheckStationQuery(leMyCall.Text(), leFromArea.Text(),
                              NeighbourRadiusAt(cbNeighbourRadius.ItemIndex()).km);
        query = std::move(check.query);
        refusal = check.refusal;
    } catch (const std::runtime_error& error) {
        gtkpp::SetDialogParent(GTK_WINDOW(Window.Handle()));
        gtkpp::ShowErrorDialog(error.what());
        gtkpp::SetDialogParent(GTK_WINDOW(parent_.Handle()));
        return;
    }
    if (!query) {
        measured_ = MeasurementHeld::Said(std::string(refusal));
        ShowView();
        return;
    }
    std::string failure;
    const std::optional<std::string> reply = FetchFromWsprLive(
        BuildStationRequest(*query), failure, lbStationOffset, kMeasuringCancelledText);
    if (!reply) {
        measured_ = MeasurementHeld::Said(StationNotMeasuredText(failure));
        ShowView();
        return;
    }
    measured_.kind = MeasurementHeld::Kind::Measured;
    measured_.kept = {StationMeasurementFromWsprLiveReply(*query, *reply), UnixNow()};
    measured_.saved = false;
    // Kept now, as a result of Get openings is.
    KeepStation(measured_.kept);
    ShowView();
}
