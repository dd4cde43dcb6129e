// The engine's texts are UTF-8 in std::string and std::string_view; Qt's are QString.
#pragma once

#include <QString>
#include <string_view>

namespace ei::ui {

// A UTF-8 text of the engine as Qt shows it.
inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace ei::ui
