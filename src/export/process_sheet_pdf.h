// The winding process sheet (绕线工艺单) as one A4 page: order data, core and bobbin, the
// layer table, insulation, wire to draw from stores, test values and a cross-section of the
// bobbin window with every winding's layers to scale. Painted with QPainter into memory;
// the caller writes the bytes.
#pragma once

#include <QByteArray>

#include "model/sheet_model.h"
#include "process/winding_plan.h"

namespace ei::exports {

// Empty when the PDF could not be made. Needs a QGuiApplication (see EnsureApplication).
QByteArray ProcessSheetPdf(const DesignSheet& sheet, const DesignShared& shared,
                           const process::WindingPlan& plan);

}  // namespace ei::exports
