// A picture kept in a texture and put back over the viewport as one quad,
// texel for pixel: how the canvases show their last full drawing again.
#pragma once

#include <GL/gl.h>

class CImageQuad
{
public:
    // The smallest power of two not below v: a texture size every OpenGL
    // takes.
    static GLsizei TextureSize(GLsizei v);
    // Draws the texture's lower left width × height texels over a viewport
    // of that size with nothing blended, smoothed or lit on the way; the
    // matrices and the enable, texture, colour-buffer and polygon state are
    // left as they were.
    static void Draw(GLuint texture, GLsizei width, GLsizei height, GLsizei textureWidth,
                     GLsizei textureHeight);
};
