#include "shell/unitFontWarmUp.h"

#include <fontconfig/fontconfig.h>

TFontWarmUp::TFontWarmUp()
    : m_thread([] {
          // A failure shows later, where the window's own font lookup meets it.
          FcInit();
      })
{
}

TFontWarmUp::~TFontWarmUp()
{
    if (m_thread.joinable()) m_thread.join();
}
