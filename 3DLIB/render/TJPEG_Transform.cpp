#include "render/TJPEG_Transform.h"

#include <cstring>

namespace {
uint8_t Clamp255(int v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The arithmetic of the inverse transform runs in unsigned 32 bits: for any
// real picture it is the signed result, and hostile coefficients wrap instead
// of overflowing.
using U32 = uint32_t;

int32_t Descale(U32 x, int bits)
{
    return static_cast<int32_t>(x + (U32(1) << (bits - 1))) >> bits;
}

// One 8-point LLM inverse transform with 13-bit constants, on eight lanes at
// once (lane j of input k is in[k * stride + j]); the outputs, scaled by 2^13,
// are descaled by bits, offset by bias and stored through store.
template <typename In, typename Store>
inline void Idct8Lanes(const In* in, int stride, Store store)
{
    for (int j = 0; j < 8; ++j) {
        U32 d0 = U32(int32_t(in[0 * stride + j]));
        U32 d1 = U32(int32_t(in[1 * stride + j]));
        U32 d2 = U32(int32_t(in[2 * stride + j]));
        U32 d3 = U32(int32_t(in[3 * stride + j]));
        U32 d4 = U32(int32_t(in[4 * stride + j]));
        U32 d5 = U32(int32_t(in[5 * stride + j]));
        U32 d6 = U32(int32_t(in[6 * stride + j]));
        U32 d7 = U32(int32_t(in[7 * stride + j]));

        U32 z1 = (d2 + d6) * U32(4433);
        U32 tmp2 = z1 + d6 * U32(-15137);
        U32 tmp3 = z1 + d2 * U32(6270);
        U32 tmp0 = (d0 + d4) << 13;
        U32 tmp1 = (d0 - d4) << 13;
        U32 tmp10 = tmp0 + tmp3;
        U32 tmp13 = tmp0 - tmp3;
        U32 tmp11 = tmp1 + tmp2;
        U32 tmp12 = tmp1 - tmp2;

        U32 o1 = d7 + d1;
        U32 o2 = d5 + d3;
        U32 o3 = d7 + d3;
        U32 o4 = d5 + d1;
        U32 z5 = (o3 + o4) * U32(9633);
        U32 t0 = d7 * U32(2446);
        U32 t1 = d5 * U32(16819);
        U32 t2 = d3 * U32(25172);
        U32 t3 = d1 * U32(12299);
        o1 *= U32(-7373);
        o2 *= U32(-20995);
        o3 = o3 * U32(-16069) + z5;
        o4 = o4 * U32(-3196) + z5;
        t0 += o1 + o3;
        t1 += o2 + o4;
        t2 += o2 + o3;
        t3 += o1 + o4;

        store(j, 0, tmp10 + t3);
        store(j, 7, tmp10 - t3);
        store(j, 1, tmp11 + t2);
        store(j, 6, tmp11 - t2);
        store(j, 2, tmp12 + t1);
        store(j, 5, tmp12 - t1);
        store(j, 3, tmp13 + t0);
        store(j, 4, tmp13 - t0);
    }
}

// Rows first, then columns. last is the zig-zag index after the block's last
// coded coefficient: 1 means only DC, and the whole block is one value. (A
// row or column whose AC values are 0 needs no special case: the transform
// gives 4 * DC, and ((DC + 16) >> 5) + 128, exactly.)
// Inlined into each clone below, so that each is compiled for its own target.
[[gnu::always_inline]] inline void Transform(const int16_t* in, uint8_t* out, int last)
{
    if (last <= 1) {
        int dc = static_cast<int16_t>(in[0] * 4);
        std::memset(out, Clamp255(((dc + 16) >> 5) + 128), 64);
        return;
    }
    // The row pass reads the coefficients transposed, so both passes run down
    // contiguous lanes.
    int16_t transposed[64];
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            transposed[8 * c + r] = in[8 * r + c];
        }
    }
    int16_t work[64];
    Idct8Lanes(transposed, 8, [&work](int row, int column, U32 v) {
        work[8 * row + column] = static_cast<int16_t>(Descale(v, 11));
    });
    Idct8Lanes(work, 8, [out](int column, int row, U32 v) {
        out[8 * row + column] = Clamp255(Descale(v, 18) + 128);
    });
}
}

namespace {
// The transform is a third of the decoding time; wider vectors halve it where
// the processor has them, chosen once when the program loads. (Kept inside
// this file: callers elsewhere see one plain function.)
__attribute__((target_clones("avx2", "default"))) void TransformAll(const int16_t* coefficients, uint8_t* samples,
                                                                    const uint8_t* last, int count)
{
    for (int b = 0; b < count; ++b) {
        Transform(coefficients + 64 * b, samples + 64 * b, last[b]);
    }
}
}

void TJPEG_Transform::TransformBlocks(const int16_t* coefficients, uint8_t* samples, const uint8_t* last, int count)
{
    TransformAll(coefficients, samples, last, count);
}

void TJPEG_Transform::InverseTransform(const int16_t* in, uint8_t* out, int last)
{
    Transform(in, out, last);
}
