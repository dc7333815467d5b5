#pragma once
// How the renderer reaches OpenGL: the one place that differs between the desktop and the browser.
// On the desktop libepoxy loads the driver's functions (desktop GL 3.3 core or OpenGL ES 3.0); in a
// browser the web toolchain's OpenGL ES 3.0 headers map straight onto WebGL2. Everything past this
// header keeps to the ES 3.0 feature set, so the rest of the renderer is the same on both.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <cstdio>
#else
#include <epoxy/gl.h>
#endif

namespace eng::gl {

// Whether the current context is desktop OpenGL (false: OpenGL ES, which WebGL2 is).
inline bool IsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The current context's version times ten: 33 for 3.3, 30 for ES 3.0.
inline int Version() {
#ifdef __EMSCRIPTEN__
    // "OpenGL ES 3.0 (WebGL 2.0 ...)"
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace eng::gl
