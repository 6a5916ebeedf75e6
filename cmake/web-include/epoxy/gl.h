#pragma once

// In the browser the GL is WebGL 2, which is OpenGL ES 3.0: every call and constant the renderer
// uses is in the GLES 3 header, so the desktop loader's header maps onto it.
#include <GLES3/gl3.h>
