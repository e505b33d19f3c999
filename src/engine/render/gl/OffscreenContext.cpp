/*
 * Makes one EGL context for the process on first use and selects it on the calling thread at every
 * call.
 */
#include "engine/render/gl/OffscreenContext.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/format.h>

#include <cstdlib>

#include "engine/core/Error.h"

namespace engine {

void LimitSoftwareRasteriserThreads() { setenv("LP_NUM_THREADS", "1", /*overwrite=*/0); }

void MakeOffscreenContextCurrent() {
  static EGLDisplay display = EGL_NO_DISPLAY;
  static EGLContext context = EGL_NO_CONTEXT;
  auto require = [](bool done, const char* what) {
    if (!done) throw Error(fmt::format("no off-screen drawing: {} failed (EGL error {:#x})", what, eglGetError()));
  };
  // The context stays unset when a step below throws, so the next call tries again from the start.
  if (context == EGL_NO_CONTEXT) {
    LimitSoftwareRasteriserThreads();
    display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Falls back to the default display where the surfaceless platform is not offered.
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    require(eglInitialize(display, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_ES_API), "opening the display");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    require(context != EGL_NO_CONTEXT, "making the context");
  }
  // With no surface there is no default framebuffer to draw on, so drawing needs a framebuffer
  // object.
  require(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context), "selecting the context");
}

}  // namespace engine
