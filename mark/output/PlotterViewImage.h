#pragma once

#include <vector>

#include <GL/gl.h>

// The picture a canvas's scene left in the buffer being drawn, read back
// with what it was drawn under (viewport, both matrices and a kind of the
// scene's own), so that a redraw that changes none of these puts the
// picture back as one textured quad, texel for pixel, instead of drawing
// the scene again. It also puts back the current colour and line stipple
// the scene left, for what is drawn on top. Every call wants the canvas's
// context current; Delete before the context goes.
class CPlotterViewImage
{
public:
    // Copies the viewport of the buffer being drawn, under the current
    // matrices; false, and nothing kept, when the copy fails or the window
    // is not yet of the viewport's size on the screen.
    bool Keep(int kind);
    // Whether the image was kept under the current viewport and matrices
    // and the kind.
    bool Matches(int kind) const;
    // Draws the kept image over the viewport and clears the depth; false
    // without an image.
    bool PutBack();
    bool IsValid() const { return m_valid; }
    // The image stands no more (the scene changed); the texture stays for
    // the next one.
    void Forget() { m_valid = false; }
    void Delete();

private:
    struct Key
    {
        GLint viewport[4];
        GLfloat projection[16];
        GLfloat modelView[16];
        int kind;
        bool operator==(const Key& other) const;
    };
    static Key CurrentKey(int kind);
    // Hands the pixels read to the texture.
    bool Upload();

    bool m_valid = false;
    // The pixels read, rows from the bottom, and whether the texture holds
    // them.
    std::vector<unsigned char> m_pixels;
    bool m_uploaded = false;
    GLuint m_texture = 0;
    GLsizei m_textureW = 0;
    GLsizei m_textureH = 0;
    Key m_key{};
    GLfloat m_colour[4] = {1, 1, 1, 1};
    GLboolean m_stipple = GL_FALSE;
    GLint m_stipplePattern = 0xFFFF;
    GLint m_stippleRepeat = 1;
};
