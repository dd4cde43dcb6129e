// PDF files of the data report and of sheet images, with Qt's PDF writer.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QImage;
class QGuiApplication;

namespace ei::exports {

// A GUI application for the fonts of a PDF page: none when one exists already (the desktop
// program); otherwise one on the offscreen platform, whatever QT_QPA_PLATFORM says, from a
// command line of its own (ei-calc; argc/argv are not passed on), which the caller keeps
// while it paints.
std::unique_ptr<QGuiApplication> EnsureApplication(int argc, char** argv);

// Writes report lines on A4 pages in a CJK-capable font. When no Qt GUI application exists
// yet (ei-calc), one is made on the offscreen platform from argc/argv.
bool WriteLinesPdf(const std::vector<std::string>& lines, const std::string& path,
                   std::string& error, int argc = 0, char** argv = nullptr);

// The same document as bytes, for a caller that writes the file itself (atomically).
bool LinesPdfBytes(const std::vector<std::string>& lines, std::string& bytes, std::string& error);

// Writes one image a page, each scaled to fit the page with its proportions kept.
bool WriteImagesPdf(const std::vector<QImage>& images, const std::string& path, std::string& error);

}  // namespace ei::exports
