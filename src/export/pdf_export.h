// PDF files of the data report and of sheet images, with Qt's PDF writer.
#pragma once

#include <string>
#include <vector>

class QImage;

namespace ei::exports {

// Writes report lines on A4 pages in a CJK-capable font. When no Qt GUI application exists
// yet (ei-calc), one is made on the offscreen platform from argc/argv.
bool WriteLinesPdf(const std::vector<std::string>& lines, const std::string& path,
                   std::string& error, int argc = 0, char** argv = nullptr);

// Writes one image a page, each scaled to fit the page with its proportions kept.
bool WriteImagesPdf(const std::vector<QImage>& images, const std::string& path, std::string& error);

}  // namespace ei::exports
