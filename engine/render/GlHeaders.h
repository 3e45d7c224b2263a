#pragma once
// OpenGL declarations for the renderer's sources; libOpenGL exports the functions, so no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
