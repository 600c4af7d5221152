#pragma once

#include "core/OArrayPtr.h"
#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "scene/OAni.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

// Helpers shared by the track tests: key arrays from lists, the dump as a
// string, and a trip through a chunk file in memory.
template <class T>
OArrayPtr<T> Keys(std::initializer_list<T> values)
{
    OArrayPtr<T> keys(new T[values.size()]);
    int i = 0;
    for (const T& v : values) {
        keys[i++] = v;
    }
    return keys;
}

inline OArrayPtr<float> Times(std::initializer_list<float> values)
{
    return Keys<float>(values);
}

inline std::string DumpText(const OAni& track)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    track.Dump(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// The writer's chunks as a file in memory, opened for reading.
inline void Reopen(const OChunkWriter& writer, OChunkReader& reader)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.SaveToBuffer(bytes));
    ASSERT_GT(reader.OpenFromMemory("tracks.yrn", bytes), 0);
}

// Writes the track and reads the file back into a fresh track of its kind.
template <class T>
void RoundTrip(T& written, T& read)
{
    OChunkWriter writer;
    written.Write(writer, nullptr);
    OChunkReader reader;
    Reopen(writer, reader);
    ASSERT_TRUE(read.Read(reader, 0));
    EXPECT_EQ(reader.GetDepth(), 0u);
}
