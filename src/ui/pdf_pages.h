// PDF documents painted in memory, for the exports: the sheets as drawn (real text at the
// PDF's resolution); the data report's is exports::ReportPdfBytes. The bytes are written to disk by
// the caller, whole or not at all (WriteWholeFile).
#pragma once

#include <QByteArray>
#include <vector>

namespace ei::ui {

class SheetWindow;

// One landscape A4 page a sheet; empty when the PDF could not be made.
QByteArray SheetsPdf(const std::vector<SheetWindow*>& sheets);

}  // namespace ei::ui
