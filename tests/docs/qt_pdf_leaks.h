#pragma once
// Qt Pdf 6.4 never frees its view's render thread nor the PDFium data that thread holds (and
// QPdfView leaks a scroller gesture); none of it is ours. Included once per test program.

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6Pdf.so\n"
           "leak:libQt6PdfWidgets.so\n"
           "leak:QScroller::grabGesture\n";
}
