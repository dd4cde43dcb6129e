// What the PDF documents of ei-calc need: a GUI application for the fonts. The documents
// (report_painter.h, process_sheet_pdf.h) are painted in memory; the caller writes the bytes
// to disk whole or not at all (io::WriteFileAtomic), so that no failure leaves a broken file
// behind.
#pragma once

#include <memory>

class QGuiApplication;

namespace ei::exports {

// A GUI application for the fonts of a PDF page: none when one exists already (the desktop
// program); otherwise one on the offscreen platform, whatever QT_QPA_PLATFORM says, from a
// command line of its own (ei-calc: Qt reads none of the program's arguments), which the
// caller keeps while it paints.
std::unique_ptr<QGuiApplication> EnsureApplication();

}  // namespace ei::exports
