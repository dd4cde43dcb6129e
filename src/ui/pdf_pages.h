// PDF documents painted in memory, for the exports: the sheets as drawn (real text at the
// PDF's resolution) and the data report with its heading. The bytes are written to disk by
// the caller, whole or not at all (WriteWholeFile).
#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace ei::ui {

class SheetWindow;
struct ReportHeading;

// One landscape A4 page a sheet; empty when the PDF could not be made.
QByteArray SheetsPdf(const std::vector<SheetWindow*>& sheets);
// The report lines of one run under its heading; `checkPage`, when given, on a page of its own.
QByteArray ReportPdf(const ReportHeading& heading, const QStringList& lines, const QStringList& checkPage = {});

}  // namespace ei::ui
