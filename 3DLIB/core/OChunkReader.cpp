/*
 * Reads a chunk file held whole in memory and hands out its fields, converted to the type the
 * caller asks for. Open or OpenFromMemory checks the header and the table of chunk offsets;
 * BeginChunk then enters a chunk, FindField selects one of its fields and a ReadField overload
 * copies it out through ReadElements. Chunks being read form a stack, and EndChunk leaves the
 * innermost one. LoadChunk checks all of a chunk's entries against its bounds when it is entered
 * or prepared, and the later reads rely on that instead of checking offsets again.
 */
#include "core/OChunkReader.h"

#include "core/OLog.h"
#include "core/OMatrix4.h"
#include "core/OQuaternion.h"
#include "core/OVector2.h"
#include "core/OVector3.h"
#include "core/OVector4.h"
#include "platform/PFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {
// Builds the value byte by byte, so neither the host's byte order nor the alignment of source
// matters: 2C 01 00 00 gives 300. size must not exceed 8.
uint64_t LoadLittleEndian(const uint8_t* source, size_t size)
{
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value |= static_cast<uint64_t>(source[i]) << (8 * i);
    }
    return value;
}

bool IsIntegerSize(size_t size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

bool IsFloatingSize(size_t size)
{
    return size == 4 || size == 8;
}

int64_t LoadSigned(const uint8_t* source, size_t size)
{
    uint64_t value = LoadLittleEndian(source, size);
    // Extends the sign of a narrow value: the byte 0xFE becomes 0x7E after the exclusive or, and
    // subtracting 0x80 gives -2. Eight bytes already fill the result.
    if (size < 8) {
        uint64_t signBit = uint64_t{1} << (8 * size - 1);
        value = (value ^ signBit) - signBit;
    }
    int64_t result;
    std::memcpy(&result, &value, sizeof(result));
    return result;
}

// Sizes other than 4 are read as 8 bytes, so callers check the size first. memcpy is used because
// a field may start at an unaligned address.
double LoadFloating(const uint8_t* source, size_t size)
{
    if (size == 4) {
        float value;
        std::memcpy(&value, source, sizeof(value));
        return value;
    }
    double value;
    std::memcpy(&value, source, sizeof(value));
    return value;
}

// Truncates toward zero; NaN gives 0 and values beyond the 64-bit range
// saturate, where a plain cast would be undefined.
int64_t TruncateToInteger(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // The literal rounds to 2 to the power 63 as a double, the first value that no longer fits,
    // hence >= rather than >.
    if (value >= 9223372036854775807.0) {
        return INT64_MAX;
    }
    if (value <= -9223372036854775808.0) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(value);
}

// A value too large for the destination loses its high bytes: 300 stored in one byte becomes 44.
void StoreSigned(int64_t value, void* destination, size_t size)
{
    // The low-order bytes of the 64-bit value, as the host stores ints.
    switch (size) {
    case 1: {
        auto narrow = static_cast<int8_t>(value);
        std::memcpy(destination, &narrow, 1);
        break;
    }
    case 2: {
        auto narrow = static_cast<int16_t>(value);
        std::memcpy(destination, &narrow, 2);
        break;
    }
    case 4: {
        auto narrow = static_cast<int32_t>(value);
        std::memcpy(destination, &narrow, 4);
        break;
    }
    default:
        std::memcpy(destination, &value, 8);
        break;
    }
}

void StoreFloating(double value, void* destination, size_t size)
{
    if (size == 4) {
        auto narrow = static_cast<float>(value);
        std::memcpy(destination, &narrow, 4);
    } else {
        std::memcpy(destination, &value, 8);
    }
}

// The number of float components of the vector-like codes; 0 for others.
size_t ComponentCount(uint32_t code)
{
    switch (code) {
    case OChunkReader::CODE_VECTOR2:
        return 2;
    case OChunkReader::CODE_VECTOR3:
        return 3;
    case OChunkReader::CODE_VECTOR4:
    case OChunkReader::CODE_QUATERNION:
    case OChunkReader::CODE_COLOR:
        return 4;
    case OChunkReader::CODE_MATRIX:
        return 16;
    default:
        return 0;
    }
}

// One stored element into one destination element. The destination must have
// exactly the size the conversion writes, so a mismatched caller fails rather
// than overruns.
bool ConvertElement(uint32_t storedCode, const uint8_t* source, size_t storedSize, uint32_t requestedCode,
                    void* destination, size_t destinationSize)
{
    if (storedCode == requestedCode && storedSize == destinationSize) {
        std::memcpy(destination, source, storedSize);
        return true;
    }
    bool storedNumber = storedCode == OChunkReader::CODE_INTEGER || storedCode == OChunkReader::CODE_FLOAT;
    bool requestedNumber = requestedCode == OChunkReader::CODE_INTEGER || requestedCode == OChunkReader::CODE_FLOAT;
    if (storedNumber && requestedNumber) {
        bool storedInteger = storedCode == OChunkReader::CODE_INTEGER;
        // The loaders accept just these sizes; an integer of 3 bytes, for instance, is refused
        // here.
        if (storedInteger ? !IsIntegerSize(storedSize) : !IsFloatingSize(storedSize)) {
            return false;
        }
        if (requestedCode == OChunkReader::CODE_INTEGER) {
            if (!IsIntegerSize(destinationSize)) {
                return false;
            }
            int64_t value = storedInteger ? LoadSigned(source, storedSize)
                                          : TruncateToInteger(LoadFloating(source, storedSize));
            StoreSigned(value, destination, destinationSize);
            return true;
        }
        if (!IsFloatingSize(destinationSize)) {
            return false;
        }
        if (storedInteger) {
            int64_t value = LoadSigned(source, storedSize);
            // The integer goes straight to float, so a large 64-bit value is rounded once and not
            // first to double and then again.
            if (destinationSize == 4) {
                auto narrow = static_cast<float>(value);
                std::memcpy(destination, &narrow, 4);
            } else {
                auto wide = static_cast<double>(value);
                std::memcpy(destination, &wide, 8);
            }
        } else {
            StoreFloating(LoadFloating(source, storedSize), destination, destinationSize);
        }
        return true;
    }
    size_t components = ComponentCount(requestedCode);
    // Past the plain numbers the codes must agree, so a stored vector of three is not widened to
    // one of four. What remains to convert is the precision of the components.
    if (storedCode != requestedCode || components == 0 || destinationSize != components * sizeof(float)) {
        return false;
    }
    // Sixteen is the largest result of ComponentCount, that of a matrix.
    float values[16];
    if (storedSize == components * sizeof(float)) {
        std::memcpy(values, source, storedSize);
    } else if (storedSize == components * sizeof(double)) {
        // Components stored as doubles are narrowed one by one: a CODE_VECTOR3 element of 24 bytes
        // fills a destination of 12.
        for (size_t i = 0; i < components; ++i) {
            values[i] = static_cast<float>(LoadFloating(source + i * sizeof(double), sizeof(double)));
        }
    } else {
        return false;
    }
    if (requestedCode == OChunkReader::CODE_QUATERNION) {
        // Stored x, y, z, w; Set takes w first.
        OQuaternion quaternion;
        quaternion.Set(values[3], values[0], values[1], values[2]);
        std::memcpy(destination, &quaternion, sizeof(quaternion));
        return true;
    }
    std::memcpy(destination, values, destinationSize);
    return true;
}
} // namespace

OChunkReader::OChunkReader() = default;

OChunkReader::~OChunkReader()
{
    Close();
}

// Returns the number of entries in the table of contents. 0 stands both for a failure, after which
// the reader is closed, and for an empty table.
int OChunkReader::Open(const std::string& name, PPathOrigin origin)
{
    if (isOpen) {
        Close();
    }
    fileName = name;
    std::vector<uint8_t> contents;
    if (!PReadFile(name, contents, origin)) {
        g_Log.Print("Could not open file %s", name.c_str());
        Close();
        return 0;
    }
    bytes = std::move(contents);
    return OpenBytes();
}

int OChunkReader::OpenFromMemory(const std::string& name, std::vector<uint8_t> contents)
{
    if (isOpen) {
        Close();
    }
    fileName = name;
    // contents is the function's own copy, so moving it on saves a second copy of the whole file.
    bytes = std::move(contents);
    return OpenBytes();
}

int OChunkReader::OpenBytes()
{
    isOpen = true;
    position = 0;
    if (bytes.size() < HEADER_SIZE) {
        g_Log.Print("Could not read file header from %s", fileName.c_str());
        Close();
        return 0;
    }
    std::memcpy(header, bytes.data(), HEADER_SIZE);
    position = HEADER_SIZE;
    uint32_t count = ReadU32(12);
    if (count == 0) {
        // The file stays open until Close, as an empty table is no error.
        g_Log.Print("Table of contents is empty in %s", fileName.c_str());
        return 0;
    }
    // The sum is done in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and
    // pass. Checking here also keeps a corrupt count from reaching resize.
    if (HEADER_SIZE + uint64_t{4} * count > bytes.size()) {
        g_Log.Print("Could not read table of contents from %s", fileName.c_str());
        Close();
        return 0;
    }
    table.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Each entry is the offset of a top-level chunk from the start of the file.
        table[i] = ReadU32(HEADER_SIZE + uint64_t{4} * i);
    }
    position = HEADER_SIZE + uint64_t{4} * count;
    // The table may hold more entries than an int can express, so the returned count is capped
    // while the table stays complete.
    return static_cast<int>(std::min<uint64_t>(count, INT_MAX));
}

bool OChunkReader::Close()
{
    fileName.clear();
    bytes.clear();
    // clear keeps the capacity, so this asks for the file's memory to be given back.
    bytes.shrink_to_fit();
    isOpen = false;
    table.clear();
    stack.clear();
    position = 0;
    std::memset(header, 0, sizeof(header));
    return true;
}

// Does no bounds check: the caller must know that four bytes from at lie inside the file.
uint32_t OChunkReader::ReadU32(uint64_t at) const
{
    return static_cast<uint32_t>(LoadLittleEndian(bytes.data() + at, 4));
}

// Parses the chunk at offset, which may extend to end at most: an id and a field count, then one
// entry per field, then the field data. On failure the context has no entries, so nothing can be
// found in it.
bool OChunkReader::LoadChunk(Context& context, uint64_t offset, uint64_t end)
{
    context.entries.clear();
    context.offset = offset;
    context.size = 0;
    // offset > end is tested before the subtraction, because an unsigned end - offset would
    // otherwise wrap to a huge size.
    if (end > bytes.size() || offset > end || end - offset < CHUNK_HEADER_SIZE) {
        g_Log.Print("OChunkReader::LoadChunk: chunk at offset %llu lies outside its container (ends at %llu) in %s",
                    static_cast<unsigned long long>(offset), static_cast<unsigned long long>(end),
                    fileName.c_str());
        return false;
    }
    context.chunkId = ReadU32(offset);
    context.fieldCount = ReadU32(offset + 4);
    uint64_t room = end - offset - CHUNK_HEADER_SIZE;
    // Dividing the room avoids an overflowing product, and the test comes before resize so that a
    // corrupt count cannot ask for a huge allocation.
    if (context.fieldCount > room / ENTRY_SIZE) {
        g_Log.Print("OChunkReader::LoadChunk: %u fields do not fit the chunk at offset %llu in %s",
                    context.fieldCount, static_cast<unsigned long long>(offset), fileName.c_str());
        return false;
    }
    uint64_t bodyStart = offset + CHUNK_HEADER_SIZE + uint64_t{ENTRY_SIZE} * context.fieldCount;
    uint64_t dataSize = 0;
    context.entries.resize(context.fieldCount);
    for (uint32_t i = 0; i < context.fieldCount; ++i) {
        uint64_t at = offset + CHUNK_HEADER_SIZE + uint64_t{ENTRY_SIZE} * i;
        Entry& entry = context.entries[i];
        entry.fieldId = ReadU32(at);
        entry.type = ReadU32(at + 4);
        entry.count = ReadU32(at + 8);
        entry.offset = ReadU32(at + 12);
        entry.size = ReadU32(at + 16);
        dataSize += entry.size;
    }
    // A chunk does not store its own length; it follows from the sizes of its fields. Two fields
    // of 12 and 4 bytes put the end 16 bytes after bodyStart.
    uint64_t chunkEnd = bodyStart + dataSize;
    if (chunkEnd > end) {
        g_Log.Print("OChunkReader::LoadChunk: chunk at offset %llu runs past its container in %s",
                    static_cast<unsigned long long>(offset), fileName.c_str());
        context.entries.clear();
        return false;
    }
    for (const Entry& entry : context.entries) {
        uint32_t code = entry.type & TYPE_CODE_MASK;
        // An empty field is never read, so its offset does not matter.
        bool inside = entry.size == 0
                      || (entry.offset >= bodyStart && uint64_t{entry.offset} + entry.size <= chunkEnd);
        // Every element takes at least a byte, every nested chunk its header.
        bool countFits = code < CODE_NESTED_LIMIT   ? entry.count <= entry.size
                         : code > CODE_NESTED_LIMIT ? entry.count <= entry.size / CHUNK_HEADER_SIZE
                                                    : true;
        // One bad entry rejects the whole chunk, since ReadElements and FindField later use these
        // offsets and sizes as they are.
        if (!inside || !countFits) {
            g_Log.Print("OChunkReader::LoadChunk: field %u (type 0x%x, count %u, offset %u, size %u) of the chunk at "
                        "offset %llu is malformed in %s",
                        entry.fieldId, entry.type, entry.count, entry.offset, entry.size,
                        static_cast<unsigned long long>(offset), fileName.c_str());
            context.entries.clear();
            return false;
        }
    }
    // BeginChunk adds this size to the offset to find the next chunk in the same field.
    context.size = chunkEnd - offset;
    position = bodyStart;
    return true;
}

// Enters a chunk: the one at index in the table if the stack is empty, otherwise the nested one
// prepared for the selected field, in which case index is ignored. The chunk id is not compared
// with the stored one.
bool OChunkReader::BeginChunk(uint32_t /*chunkId*/, int index, const void* object)
{
    // The class levels of one object can share a chunk: a nested call for the same object stays
    // where it is and is only counted, so EndChunk must be called once per successful BeginChunk.
    if (!stack.empty() && object != nullptr && stack.back()->object == object) {
        ++stack.back()->reentry;
        return true;
    }
    // Bounds the depth of the stack for files that nest chunks very deeply.
    if (stack.size() >= MAX_NESTING) {
        g_Log.Print("OChunkReader::BeginChunk: chunks nested deeper than %zu in %s", MAX_NESTING, fileName.c_str());
        return false;
    }
    std::unique_ptr<Context> context;
    if (stack.empty()) {
        if (index < 0 || static_cast<size_t>(index) >= table.size()) {
            return false;
        }
        context = std::make_unique<Context>();
        // A top-level chunk has no container, so the end of the file is its limit.
        if (!LoadChunk(*context, table[static_cast<size_t>(index)], bytes.size())) {
            return false;
        }
    } else {
        Context& parent = *stack.back();
        // A nested chunk needs a FindField on the parent first, which selects the field and loads
        // its first chunk.
        if (!parent.childReady || parent.currentField < 0) {
            return false;
        }
        context = std::move(parent.child);
        parent.childReady = false;
        const Entry& field = parent.entries[static_cast<size_t>(parent.currentField)];
        uint64_t fieldStart = field.offset;
        uint64_t fieldEnd = fieldStart + field.size;
        // Prepares the following sibling now, so that repeated BeginChunk calls walk through the
        // field. With a field at 100 of 80 bytes and chunks of 40, the first ends at 140 and the
        // second is loaded; after that, next is 180, the end of the field, and a further
        // BeginChunk fails.
        uint64_t next = context->offset + context->size;
        if (next >= fieldStart && next < fieldEnd) {
            parent.child = std::make_unique<Context>();
            parent.childReady = LoadChunk(*parent.child, next, fieldEnd) && position < fieldEnd;
        }
    }
    context->object = object;
    context->reentry = 0;
    // -1 means that no field is selected, so ReadField fails until FindField has succeeded.
    context->currentField = -1;
    stack.push_back(std::move(context));
    return true;
}

// Selects a field of the innermost chunk and returns its element count, or the number of chunks
// for a nested field. The result is 0 for a missing field and for an empty one alike.
uint32_t OChunkReader::FindField(uint32_t type, uint32_t fieldId, uint32_t* outCount)
{
    if (outCount != nullptr) {
        *outCount = 0;
    }
    if (stack.empty() || stack.back()->entries.empty()) {
        return 0;
    }
    Context& context = *stack.back();
    // The previous selection is dropped before the search, so after a miss ReadField and a nested
    // BeginChunk fail instead of using the old field.
    context.currentField = -1;
    context.childReady = false;
    uint32_t code = type & TYPE_CODE_MASK;
    // Integers and floats match each other because ReadElements can convert between them; other
    // codes must be equal.
    auto isNumber = [](uint32_t c) { return c == CODE_INTEGER || c == CODE_FLOAT; };
    // If several entries match, the first one wins.
    for (size_t i = 0; i < context.entries.size(); ++i) {
        const Entry& entry = context.entries[i];
        uint32_t storedCode = entry.type & TYPE_CODE_MASK;
        if (entry.fieldId != fieldId || !(storedCode == code || (isNumber(storedCode) && isNumber(code)))) {
            continue;
        }
        context.currentField = static_cast<int>(i);
        // ReadElements converts to this type; it cannot tell from the destination which one the
        // caller wants.
        context.requestedType = type;
        if (outCount != nullptr) {
            *outCount = entry.count;
        }
        if (entry.count != 0 && storedCode > CODE_NESTED_LIMIT) {
            if (!context.child) {
                context.child = std::make_unique<Context>();
            }
            // The field's own extent is the limit here, so a nested chunk cannot reach into its
            // neighbours. If loading fails the count is still returned, but BeginChunk will
            // refuse.
            context.childReady = LoadChunk(*context.child, entry.offset, uint64_t{entry.offset} + entry.size);
        }
        return entry.count;
    }
    return 0;
}

// For a nested field this gives the id of the chunk that the next BeginChunk would enter, so a
// caller can decide what to create before entering it. For other fields it gives the stored type,
// flags included.
uint32_t OChunkReader::GetFieldType(uint32_t* outType)
{
    uint32_t type = 0;
    if (!stack.empty()) {
        const Context& context = *stack.back();
        if (context.childReady && context.child) {
            type = context.child->chunkId;
        } else if (context.currentField >= 0) {
            uint32_t stored = context.entries[static_cast<size_t>(context.currentField)].type;
            // A nested field with no chunk ready gives 0, which marks the end of a walk through
            // its chunks.
            type = (stored & TYPE_CODE_MASK) > CODE_NESTED_LIMIT ? 0 : stored;
        }
    }
    if (outType != nullptr) {
        *outType = type;
    }
    return type;
}

bool OChunkReader::EndChunk()
{
    // reentry starts at 0. After two BeginChunk calls for one object it is 1: the first EndChunk
    // brings it to 0 and keeps the chunk, the second brings it to -1 and pops it, making the
    // parent current again.
    if (!stack.empty() && --stack.back()->reentry < 0) {
        stack.pop_back();
    }
    return true;
}

// Copies up to count elements of the selected field to destination, converting where the stored
// form differs. Returns true even if the field holds fewer; the rest of the destination is then
// left as it was.
bool OChunkReader::ReadElements(void* destination, uint32_t elementSize, uint32_t count, bool terminate)
{
    if (destination == nullptr || stack.empty() || stack.back()->currentField < 0) {
        return false;
    }
    const Context& context = *stack.back();
    const Entry& entry = context.entries[static_cast<size_t>(context.currentField)];
    uint32_t storedCode = entry.type & TYPE_CODE_MASK;
    // References and nested chunks have no plain elements to copy. Refusing a count of 0 also
    // protects the divisions below.
    if ((entry.type & FLAG_REFERENCE) != 0 || storedCode >= CODE_NESTED_LIMIT || entry.count == 0) {
        return false;
    }
    if (entry.size % entry.count != 0) {
        g_Log.Print("OChunkReader::ReadField: field %u has %u elements in %u bytes in %s", entry.fieldId,
                    entry.count, entry.size, fileName.c_str());
        return false;
    }
    // The element size is not stored but derived: 24 bytes for 2 elements make 12 each.
    uint32_t storedSize = entry.size / entry.count;
    if (storedSize > MAX_ELEMENT_SIZE) {
        return false;
    }
    uint32_t requestedCode = context.requestedType & TYPE_CODE_MASK;
    uint32_t elements = std::min(count, entry.count);
    const uint8_t* source = bytes.data() + entry.offset;
    auto* target = static_cast<uint8_t*>(destination);
    // With equal code and size the elements go over in one block. This is also the one way to read
    // codes for which ConvertElement has no conversion.
    if (storedCode == requestedCode && storedSize == elementSize) {
        std::memcpy(target, source, size_t{elements} * elementSize);
    } else {
        for (uint32_t i = 0; i < elements; ++i) {
            position = entry.offset + uint64_t{storedSize} * i;
            if (!ConvertElement(storedCode, source + size_t{storedSize} * i, storedSize, requestedCode,
                                target + size_t{elementSize} * i, elementSize)) {
                // Failure depends on the codes and sizes alone, which are the same for all
                // elements, so it comes at the first one, before anything is written.
                return false;
            }
        }
    }
    position = entry.offset + uint64_t{storedSize} * elements;
    // The last byte copied becomes the terminator, which keeps it inside the buffer: 10 stored
    // characters read into a buffer of 8 give 7 characters and a 0.
    if (terminate && elements > 0) {
        target[size_t{elements} * elementSize - 1] = 0;
    }
    return true;
}

// The one overload that terminates its result, as text needs; the two other byte overloads below
// deliver the bytes unchanged.
bool OChunkReader::ReadField(char* destination, uint32_t count)
{
    return ReadElements(destination, 1, count, true);
}
bool OChunkReader::ReadField(signed char* destination, uint32_t count)
{
    return ReadElements(destination, 1, count, false);
}
bool OChunkReader::ReadField(unsigned char* destination, uint32_t count)
{
    return ReadElements(destination, 1, count, false);
}
bool OChunkReader::ReadField(int16_t* destination, uint32_t count)
{
    return ReadElements(destination, 2, count, false);
}
// Shares the element size of the signed overload. Conversion stores the low 16 bits, so -1 arrives
// as 65535.
bool OChunkReader::ReadField(uint16_t* destination, uint32_t count)
{
    return ReadElements(destination, 2, count, false);
}
bool OChunkReader::ReadField(int32_t* destination, uint32_t count)
{
    return ReadElements(destination, 4, count, false);
}
bool OChunkReader::ReadField(uint32_t* destination, uint32_t count)
{
    return ReadElements(destination, 4, count, false);
}
// An overload fixes just the element size. FindField must have been asked for CODE_FLOAT, since
// with CODE_INTEGER the four bytes written here would be those of an integer.
bool OChunkReader::ReadField(float* destination, uint32_t count)
{
    return ReadElements(destination, 4, count, false);
}
bool OChunkReader::ReadField(int64_t* destination, uint32_t count)
{
    return ReadElements(destination, 8, count, false);
}
// A field stored in single precision is widened here, if FindField was asked for CODE_FLOAT.
bool OChunkReader::ReadField(double* destination, uint32_t count)
{
    return ReadElements(destination, 8, count, false);
}
// For this and the overloads below, conversion from doubles works only if the class is exactly its
// float components, 8 bytes here; ConvertElement refuses other sizes.
bool OChunkReader::ReadField(OVector2* destination, uint32_t count)
{
    return ReadElements(destination, sizeof(OVector2), count, false);
}
bool OChunkReader::ReadField(OVector3* destination, uint32_t count)
{
    return ReadElements(destination, sizeof(OVector3), count, false);
}
bool OChunkReader::ReadField(OVector4* destination, uint32_t count)
{
    return ReadElements(destination, sizeof(OVector4), count, false);
}
bool OChunkReader::ReadField(OQuaternion* destination, uint32_t count)
{
    return ReadElements(destination, sizeof(OQuaternion), count, false);
}
// One element is a whole matrix of 16 floats, so count is the number of matrices, not of
// components.
bool OChunkReader::ReadField(OMatrix4* destination, uint32_t count)
{
    return ReadElements(destination, sizeof(OMatrix4), count, false);
}
