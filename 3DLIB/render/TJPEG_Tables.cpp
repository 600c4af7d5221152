/*
 * Fills the zig-zag order and the sign-extension tables when the object is constructed.
 */
#include "render/TJPEG_Tables.h"

TJPEG_Tables::TJPEG_Tables()
{
    // Walk the anti-diagonals, alternating direction: up-right on even sums.
    int k = 0;
    for (int sum = 0; sum < 15; ++sum) {
        for (int i = 0; i <= sum; ++i) {
            int row = (sum % 2 == 0) ? sum - i : i;
            int column = sum - row;
            // Diagonals past sum 7 partly leave the 8 x 8 block; skipping those positions makes k
            // end at exactly 64.
            if (row < 8 && column < 8) {
                zigZag[k++] = static_cast<uint8_t>(row * 8 + column);
            }
        }
    }
    extendThreshold[0] = 0;
    extendOffset[0] = 0;
    for (int s = 1; s < 16; ++s) {
        // For s = 3 the threshold is 4 and the offset -7: 0 to 3 become -7 to -4, while 4 to 7
        // stay.
        extendThreshold[s] = 1 << (s - 1);
        extendOffset[s] = 1 - (1 << s);
    }
}
