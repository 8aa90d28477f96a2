#pragma once
// The standard preview window of a printed document: zoom, pages, printer
// set-up, print, and the page saved as a PDF file in one step.

namespace platform {

struct PrintDocument;

// Shows the preview maximized and returns when the user closes it; the
// application's events keep flowing meanwhile.
void showRealPrintPreview(const PrintDocument& document);

}  // namespace platform
