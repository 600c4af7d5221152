#pragma once

#include "core/OChunkWriter.h"

#include <cstdint>
#include <memory>
#include <vector>

// One field of a chunk being written: its entry, the caller's data (not
// copied) and, for a nested-chunk code, the child chunks in write order.
class OChunkField {
public:
    OChunkField();
    ~OChunkField();
    OChunkField(const OChunkField&) = delete;
    OChunkField& operator=(const OChunkField&) = delete;

    uint32_t fieldId = 0;
    uint32_t type = 0;
    uint32_t count = 0;
    uint32_t offset = 0; // left 0 while building; placed when the tree is saved
    uint64_t size = 0;
    std::vector<std::unique_ptr<OChunkWriter::Chunk>> chunks;
    const void* data = nullptr;
    uint32_t flags = 0; // the caller's; 2 marks buffers made only for the write
};
