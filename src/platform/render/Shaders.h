#pragma once

namespace kestrova {

// GLSL ES 3.00 sources, the same on desktops, phones and browsers. Colours come in as authored
// (sRGB) and are lit in linear space; the scene shaders write sRGB again.
struct Shaders {
    static const char* const kLitVertex;
    static const char* const kLitFragment;
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    static const char* const kOverlayVertex;
    static const char* const kOverlayFragment;
};

}  // namespace kestrova
