// A design file as a JSON value, for a writer that puts it into a larger document rather than
// write it on its own (DesignFileJson is its text).
#pragma once

#include <nlohmann/json.hpp>

#include "design/design_check.h"
#include "loads/rectifier.h"
#include "model/sheet_model.h"

namespace ei::io {

nlohmann::ordered_json DesignFileObject(const Workbook& book, const DesignLimits& limits = {},
                                        const loads::Loads& loads = {});

}  // namespace ei::io
