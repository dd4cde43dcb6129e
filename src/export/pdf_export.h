// PDF documents of the data report, with Qt's PDF writer, painted in memory: the caller writes
// the bytes to disk whole or not at all (io::WriteFileAtomic), so that no failure leaves a
// broken file behind.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QGuiApplication;

namespace ei::exports {

// A GUI application for the fonts of a PDF page: none when one exists already (the desktop
// program); otherwise one on the offscreen platform, whatever QT_QPA_PLATFORM says, from a
// command line of its own (ei-calc; argc/argv are not passed on), which the caller keeps
// while it paints.
std::unique_ptr<QGuiApplication> EnsureApplication(int argc, char** argv);

// Report lines on A4 pages in a CJK-capable font, as the bytes of a PDF document; false with
// `error` set when the document could not be painted or finished.
bool LinesPdfBytes(const std::vector<std::string>& lines, std::string& bytes, std::string& error);

}  // namespace ei::exports
