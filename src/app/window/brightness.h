// The player's brightness as a gamma over the finished frame, interface and all: the frame is copied and
// drawn back as colour^(1/gamma), so black stays black and white white while the shades between lift or
// deepen. A gamma of 1 draws nothing.
#pragma once

#include <string>

#include <epoxy/gl.h>

#include "app/window/gl_program.h"

namespace app {

class Brightness {
public:
    Brightness() = default;
    ~Brightness();
    Brightness(const Brightness&) = delete;
    Brightness& operator=(const Brightness&) = delete;

    bool Init(std::string& error);
    // Over the frame drawn so far, `width` × `height` pixels.
    void Apply(float gamma, int width, int height);

private:
    GlProgram program_;
    GLuint frame_ = 0;        // the copy of the frame
    GLuint vertexArray_ = 0;  // none of its own: the triangle comes from the vertex numbers
    int width_ = 0;
    int height_ = 0;
};

}  // namespace app
