#pragma once

// A pixel-format description: callers fill one in to request a format, the
// renderer fills one in to describe the format it got. Fields keep the order of
// the record the renderer's targets store.
class OVideoBuffer {
public:
    OVideoBuffer() { Reset(); }
    virtual ~OVideoBuffer() = default;
    OVideoBuffer(const OVideoBuffer&) = default;
    OVideoBuffer& operator=(const OVideoBuffer&) = default;

    // Puts the defaults back: 16 colour bits, 16 depth bits, double buffered,
    // full hardware acceleration, everything else 0.
    virtual void Reset();
    // Every field 0: the record of no format.
    void Clear();

    int GetRGBABits() const { return redBits + greenBits + blueBits + alphaBits; }
    int GetAccumBits() const { return accumRedBits + accumGreenBits + accumBlueBits + accumAlphaBits; }

    static constexpr int ACCELERATION_SOFTWARE = 0;
    static constexpr int ACCELERATION_GENERIC = 1;
    static constexpr int ACCELERATION_FULL = 2;

    static constexpr int SWAP_NONE = 0;
    static constexpr int SWAP_COPY = 1;
    static constexpr int SWAP_EXCHANGE = 2;

    // Non-zero in a request asks for exactly this format number.
    int formatNumber;
    int redBits;
    int greenBits;
    int blueBits;
    // Only requested, never read back from a format.
    int colorBits;
    int alphaBits;
    int accumRedBits;
    int accumGreenBits;
    int accumBlueBits;
    // Only requested, never read back.
    int accumBits;
    int accumAlphaBits;
    int stencilBits;
    int depthBits;
    int auxBuffers;
    // 0: no multisampling.
    int samples;
    unsigned char doubleBuffered;
    unsigned char stereo;
    unsigned char drawToPBuffer;
    // The format can be bound as an RGBA texture.
    unsigned char bindToTexture;
    int acceleration;
    int swapMethod;
};

// The format set on the window; keeps its defaults (acceleration 2) until the
// renderer has read a format back.
extern OVideoBuffer g_FrameBufferFormat;
