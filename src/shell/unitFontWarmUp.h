#pragma once
// Reads the system's font configuration on a thread of its own while the
// program starts. The first text the main window measures needs it; read
// there, it held the window back by about a tenth of the start, while the
// second core had nothing to do. Reading it twice at once is safe: the font
// library keeps whichever copy is ready first.
#include <thread>

class TFontWarmUp {
public:
    TFontWarmUp();
    // Waits for the thread (long done by the time the program ends).
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp&) = delete;
    TFontWarmUp& operator=(const TFontWarmUp&) = delete;

private:
    std::thread m_thread;
};
